#pragma once

#include <wx/textctrl.h>

namespace Dravnel::UI
{

class PrintScreen;

/// The page-number entry of the print screen's page bar: digits only; Return or leaving it
/// goes to the typed page when it lies in the range, and leaving it with a page outside
/// the range shows the current page again. Main thread only.
class PrintPageTextCtrl : public wxTextCtrl
{
public:
    /// Id 8, 35 pixels wide; tells `screen` (not owned) about a typed page.
    PrintPageTextCtrl(wxWindow* parent, PrintScreen* screen);

    /// The valid range; shows minPage.
    void SetPageInfo(int minPage, int maxPage);
    void SetPageNumber(int page);
    /// The typed number when it is a page of the range, else 0.
    int GetPageNumber() const;
    bool IsValidPage(int page) const;
    /// The page the entry stands for.
    int GetPage() const { return m_nPage; }

    static wxString PageAsString(int page);

    /// Takes the typed page: false when it is no page of the range; else the screen goes
    /// there when it differs from the current one.
    bool DoChangePage();

private:
    void OnKillFocus(wxFocusEvent& event);
    void OnTextEnter(wxCommandEvent& event);

    PrintScreen* m_pScreen = nullptr; // not owned
    int m_nMinPage = 1;
    int m_nMaxPage = 1;
    int m_nPage = 1;
};

} // namespace Dravnel::UI
