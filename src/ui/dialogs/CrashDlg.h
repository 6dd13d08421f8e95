#pragma once

#include "ui/basedlg/BaseDlg.h"

class wxButton;

namespace Dravnel::UI
{
namespace Controls
{
class StaticText;
}

/// Tells the user that something went wrong and offers to send an error report. The caller
/// picks one of two forms before `ShowModal`: the data-error form ("Send error report",
/// "Off-Line Mode", "Exit") or the after-crash form ("Send error report", "Continue").
/// Ends with the id of the pressed button (wxID_EXIT, ID_SEND_REPORT, ID_OFFLINE_MODE), or
/// wxID_CANCEL from the close box. Main thread only.
class CrashDlg : public BaseDlg
{
public:
    CrashDlg() { Init(); }
    CrashDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    void Init() override;
    void CreateControls() override;

    /// The data-error form: the third button becomes "Off-Line Mode" (ID_OFFLINE_MODE).
    void ShowErrorData();
    /// The after-crash form: the third button hidden, "Exit" reads "Continue".
    void ShowAfterCrashErrorData();

private:
    /// "Restart" (hidden) or "Off-Line Mode"; owned by the window tree.
    wxButton* m_thirdButton;
    /// "Exit" or "Continue", always wxID_EXIT; owned by the window tree.
    wxButton* m_exitButton;
    /// Owned by the window tree.
    Controls::StaticText* m_message;

    wxDECLARE_DYNAMIC_CLASS(CrashDlg);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
