#pragma once

#include "ui/basedlg/BaseDlg.h"

class wxButton;
class wxTextCtrl;

namespace Dravnel::UI
{

/// Asks the user to describe a critical error before the report is sent. Ends with
/// ID_SEND_REPORT ("Send"), wxID_EXIT (the exit button, whatever its label) or wxID_CANCEL
/// (close box); the caller reads the description before deleting the dialog. Main thread
/// only.
class SendReportDlg : public BaseDlg
{
public:
    SendReportDlg() { Init(); }
    SendReportDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    void Init() override;
    void CreateControls() override;

    /// Relabels the exit button (the label comes translated); its id stays wxID_EXIT.
    void SetButtonLabel(const wxString& label);
    /// The description exactly as typed, line breaks included; may be empty.
    wxString GetDescription() const;

private:
    /// Owned by the window tree.
    wxTextCtrl* m_description;
    /// Owned by the window tree.
    wxButton* m_exitButton;

    wxDECLARE_DYNAMIC_CLASS(SendReportDlg);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
