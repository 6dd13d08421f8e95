#pragma once

#include "ui/basedlg/BaseDlg.h"

class wxButton;
class wxTextCtrl;

namespace Dravnel::UI
{
namespace Controls
{
class StaticText;
} // namespace Controls

/// Asks for the e-mail address and the password of the user's account with the content
/// service, in the look of the start-up dialogs. Ends with wxID_OK ("Log in", only with both
/// filled in), ID_OFFLINE_MODE, wxID_EXIT, or wxID_CANCEL from the close box; the options
/// make it without "Off-Line Mode" and "Exit" but with "Cancel". The password is never shown.
/// Main thread only.
class AccountDlg : public BaseDlg
{
public:
    /// Which buttons end the dialog besides "Log in".
    enum Kind
    {
        /// At start-up: "Off-Line Mode" and "Exit".
        KIND_STARTUP,
        /// From the options: "Cancel".
        KIND_CHANGE
    };

    AccountDlg() { Init(); }
    AccountDlg(wxWindow* parent, int id, const wxString& title, Kind kind, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    void Init() override;
    void CreateControls() override;

    /// The text above the fields; an error is shown in red.
    void SetMessage(const wxString& text, bool error);
    void SetEmail(const wxString& email);
    /// The address as typed, without blanks around it.
    wxString GetEmail() const;
    wxString GetPassword() const;
    /// Empties the password and gives it the keyboard, for another try.
    void ClearPassword();

private:
    void OnButton(wxCommandEvent& event);

    Kind m_kind = KIND_STARTUP;
    /// Owned by the window tree.
    Controls::StaticText* m_message;
    /// Owned by the window tree.
    wxTextCtrl* m_email;
    /// Owned by the window tree.
    wxTextCtrl* m_password;

    wxDECLARE_DYNAMIC_CLASS(AccountDlg);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
