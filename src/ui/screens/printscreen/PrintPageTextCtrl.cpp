/*
 * Keeps the typed text apart from m_nPage, the page last accepted. Return and loss of focus both
 * run DoChangePage, which checks the text against the range and calls the screen when the page
 * differs. SetPageNumber writes text and page together and calls nobody.
 */
#include "ui/screens/printscreen/PrintPageTextCtrl.h"

#include "ui/screens/printscreen/PrintScreen.h"

#include <wx/valtext.h>

namespace Dravnel::UI
{

namespace
{
constexpr int kPageTextId = 8;
}

PrintPageTextCtrl::PrintPageTextCtrl(wxWindow* parent, PrintScreen* screen)
    : wxTextCtrl(parent, kPageTextId, wxString(), wxDefaultPosition, wxSize(35, -1), wxTE_PROCESS_ENTER,
                 wxTextValidator(wxFILTER_DIGITS)),
      m_pScreen(screen)
{
    Bind(wxEVT_KILL_FOCUS, &PrintPageTextCtrl::OnKillFocus, this);
    Bind(wxEVT_TEXT_ENTER, &PrintPageTextCtrl::OnTextEnter, this);
}

void PrintPageTextCtrl::SetPageInfo(int minPage, int maxPage)
{
    m_nMinPage = minPage;
    m_nMaxPage = maxPage;
    SetPageNumber(minPage);
}

void PrintPageTextCtrl::SetPageNumber(int page)
{
    ChangeValue(PageAsString(page));
    m_nPage = page;
}

int PrintPageTextCtrl::GetPageNumber() const
{
    long page = 0;
    // Empty text fails the conversion, so it gives 0 just as a page outside the range does.
    if (!GetValue().ToLong(&page, 10) || !IsValidPage(static_cast<int>(page)))
        return 0;
    return static_cast<int>(page);
}

bool PrintPageTextCtrl::IsValidPage(int page) const { return m_nMinPage <= page && page <= m_nMaxPage; }

wxString PrintPageTextCtrl::PageAsString(int page) { return wxString::Format("%d", page); }

bool PrintPageTextCtrl::DoChangePage()
{
    const int page = GetPageNumber();
    if (page == 0)
        return false;
    if (page != m_nPage)
    {
        // Stored at once, so that leaving the entry after Return finds the same number and does
        // not send the screen there twice.
        m_nPage = page;
        if (m_pScreen)
            m_pScreen->OnGotoPage();
    }
    return true;
}

void PrintPageTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    if (!DoChangePage())
        SetPageNumber(m_nPage);
    event.Skip();
}

void PrintPageTextCtrl::OnTextEnter(wxCommandEvent&) { DoChangePage(); }

} // namespace Dravnel::UI
