// The page and zoom operations of the print screen, which the page bar, the canvas keys,
// the offer list and the page entry call, and printing.

#include "addinctrl/StaticText.h"
#include "data/CatalogItem.h"
#include "ui/controls/PritnCheckListBox.h"
#include "ui/screens/printscreen/PreviewCanvas.h"
#include "ui/screens/printscreen/PrintFileFolder.h"
#include "ui/screens/printscreen/PrintPageMaxCtrl.h"
#include "ui/screens/printscreen/PrintPageTextCtrl.h"
#include "ui/screens/printscreen/PrintScreen.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/prntbase.h>
#include <wx/slider.h>
#include <wx/thread.h>

namespace Dravnel::UI
{

namespace
{

wxString ZoomLabel(int percent) { return wxString::Format("%d%%", percent); }

/// While it lives, the log target: every record goes on to the target it replaced, and the
/// text of the last error logged on the main thread is kept, for telling the user why
/// printing failed.
class ErrorTap : public wxLog
{
public:
    // SetActiveTarget hands back the target that was active, so installing the tap and remembering
    // its predecessor are one step. Taps must end in the reverse order of their creation, and the
    // string behind `error` must outlive the tap.
    explicit ErrorTap(wxString& error) : m_error(error), m_previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorTap() override { wxLog::SetActiveTarget(m_previous); }
    ErrorTap(const ErrorTap&) = delete;
    ErrorTap& operator=(const ErrorTap&) = delete;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override
    {
        // More severe levels have lower numbers, so this takes errors and fatal errors but no
        // warnings. A later error overwrites an earlier one. Records of other threads are passed
        // on below without being kept.
        if (level <= wxLOG_Error && info.threadId == wxThread::GetMainId())
            m_error = message;
        // Null when no target was active before the tap.
        if (m_previous)
            m_previous->LogRecord(level, message, info);
    }

private:
    wxString& m_error;
    /// Not owned: given back when the tap goes.
    wxLog* m_previous;
};

} // namespace

// The screen keeps ownership. The pointer is null until a preview exists and goes stale when
// UpdateScreen replaces the preview, so fetch it anew instead of storing it.
wxPrintPreviewBase* PrintScreen::GetPrintPreview() const { return m_pPreview.get(); }

void PrintScreen::SetPageInfo(int minPage, int maxPage)
{
    if (m_pPageText)
        m_pPageText->SetPageInfo(minPage, maxPage);
    if (m_pMaxPageText)
        m_pMaxPageText->SetMaxPage(maxPage);
}

// Does not check the range: the callers here test the page with the matching Is...Enabled first.
// The page entry is set as well, so that it follows moves made by button or key.
void PrintScreen::DoGotoPage(int page)
{
    if (!m_pPreview)
        return;
    m_pPreview->SetCurrentPage(page);
    if (m_pPageText)
        m_pPageText->SetPageNumber(page);
}

void PrintScreen::OnFirst()
{
    // The enabled test is false without a preview, so it also guards the dereference below; the
    // three methods that follow rely on the same.
    if (IsFirstEnabled())
        DoGotoPage(m_pPreview->GetMinPage());
}

void PrintScreen::OnPrevious()
{
    if (IsPreviousEnabled())
        DoGotoPage(m_pPreview->GetCurrentPage() - 1);
}

void PrintScreen::OnNext()
{
    if (IsNextEnabled())
        DoGotoPage(m_pPreview->GetCurrentPage() + 1);
}

void PrintScreen::OnLast()
{
    if (IsLastEnabled())
        DoGotoPage(m_pPreview->GetMaxPage());
}

bool PrintScreen::IsFirstEnabled() const
{
    // Asks only whether the page exists, not whether it is already shown, so this stays true on
    // the first page itself.
    return m_pPreview && m_pPreview->GetPrintout()->HasPage(m_pPreview->GetMinPage());
}

bool PrintScreen::IsLastEnabled() const
{
    return m_pPreview && m_pPreview->GetPrintout()->HasPage(m_pPreview->GetMaxPage());
}

bool PrintScreen::IsPreviousEnabled() const
{
    if (!m_pPreview)
        return false;
    const int current = m_pPreview->GetCurrentPage();
    // On page 1 of 1 to 5 the first test already fails; on page 3 the printout is asked for page
    // 2.
    return current > m_pPreview->GetMinPage() && m_pPreview->GetPrintout()->HasPage(current - 1);
}

bool PrintScreen::IsNextEnabled() const
{
    if (!m_pPreview)
        return false;
    const int current = m_pPreview->GetCurrentPage();
    return current < m_pPreview->GetMaxPage() && m_pPreview->GetPrintout()->HasPage(current + 1);
}

void PrintScreen::OnGotoPage()
{
    if (!m_pPreview || m_pPreview->GetMinPage() <= 0 || !m_pPageText)
        return;
    const int page = m_pPageText->GetPageNumber();
    // Zero counts as no page number. A number the printout lacks leaves the shown page unchanged.
    if (page != 0 && m_pPreview->GetPrintout()->HasPage(page))
        m_pPreview->SetCurrentPage(page);
}

// One slider step is ten percent: position 7 gives 70.
int PrintScreen::GetZoomControl() { return m_pZoomSlider ? 10 * m_pZoomSlider->GetValue() : 0; }

void PrintScreen::SetZoomControl(int percent)
{
    if (!m_pZoomSlider)
        return;
    m_pZoomText->SetLabel(ZoomLabel(percent));
    // Integer division drops the units: 75 puts the slider at 7, which GetZoomControl reads back
    // as 70.
    m_pZoomSlider->SetValue(percent / 10);
}

// The slider holds the zoom value, so it must be moved before this call; preview and label are
// then set from it.
void PrintScreen::DoZoom()
{
    const int zoom = GetZoomControl();
    if (m_pPreview)
        m_pPreview->SetZoom(zoom);
    if (m_pZoomText)
        m_pZoomText->SetLabel(ZoomLabel(zoom));
}

bool PrintScreen::IsZoomInEnabled() const
{
    return m_pZoomSlider && m_pZoomSlider->GetValue() != m_pZoomSlider->GetMax();
}

// Position 1, ten percent, is the lowest step; one lower would ask for a zoom of zero.
bool PrintScreen::IsZoomOutEnabled() const { return m_pZoomSlider && m_pZoomSlider->GetValue() != 1; }

void PrintScreen::DoZoomIn()
{
    if (!IsZoomInEnabled())
        return;
    m_pZoomSlider->SetValue(m_pZoomSlider->GetValue() + 1);
    DoZoom();
}

void PrintScreen::DoZoomOut()
{
    if (!IsZoomOutEnabled())
        return;
    m_pZoomSlider->SetValue(m_pZoomSlider->GetValue() - 1);
    DoZoom();
}

// The result can be dropped because Print reports a failure to the user itself.
void PrintScreen::OnPrint() { Print(true); }

bool PrintScreen::Print(bool interactive)
{
    if (!m_pPreview)
        return false;
    // A file printed to is named after the first offer printed.
    for (size_t i = 0; i < m_catalogs.GetCount(); ++i)
        if (m_pCheckList->IsChecked(i))
        {
            // List rows and offers share their index. With row 0 unticked and rows 1 and 2 ticked,
            // offer 1 gives the name.
            const Core::CatalogItem* offer = m_catalogs[i];
            PrintFileFolder::Apply(*GetPrintData(),
                                   offer->GetMark() + " " + offer->GetModel() + " " + offer->GetModelVariant());
            break;
        }
    wxString reason;
    bool printed = false;
    {
        // The inner block ends the tap before the message box opens, so the former log target is
        // back by then, while `reason` lives on for the text.
        const ErrorTap tap(reason);
        printed = m_pPreview->Print(interactive);
    }
    // The toolkit only logs why printing failed; a cancelled print dialog is no failure.
    if (!printed && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        wxMessageBox(reason.empty() ? _("The offers could not be printed.")
                                    : wxString::Format(_("The offers could not be printed: %s"), reason),
                     _("Error"), wxOK | wxICON_ERROR, this);
    // False also stands for a missing preview or a cancelled dialog, neither of which shows a
    // message.
    return printed;
}

} // namespace Dravnel::UI
