/*
 * Shows a log-in form and holds the user in it until both fields are filled or another button is
 * pressed. CreateControls builds the message, the two fields and the buttons that suit m_kind. The
 * caller may then set the message and the address, run the dialog, and read the fields afterwards.
 * OnButton receives the button presses and ends the dialog with the button's id, which tells the
 * caller what was chosen.
 */
#include "ui/dialogs/AccountDlg.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "ui/basedlg/MessageFrame.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace Dravnel::UI
{

namespace
{

const wxColour errorColour(170, 30, 30);
constexpr int FieldWidth = 250;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(AccountDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(AccountDlg, BaseDlg)
    EVT_BUTTON(wxID_ANY, AccountDlg::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

AccountDlg::AccountDlg(wxWindow* parent, int id, const wxString& title, Kind kind, const wxPoint& pos,
                       const wxSize& size, long style)
{
    // Init leaves m_kind alone. The kind is stored before Create because CreateControls picks the
    // buttons by it.
    Init();
    m_kind = kind;
    Create(parent, id, title, pos, size, style);
}

void AccountDlg::Init()
{
    m_message = nullptr;
    m_email = nullptr;
    m_password = nullptr;
    SetReturnCode(wxID_EXIT);
}

void AccountDlg::CreateControls()
{
    MessageFrame frame(this, "account", {wxLEFT | wxRIGHT | wxTOP, 0, wxALL, wxALIGN_CENTER_VERTICAL | wxALL});
    auto* column = new wxBoxSizer(wxVERTICAL);
    frame.GetBodyRow()->Add(column, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_message = frame.CreateMessage(wxString());
    column->Add(m_message, 0, wxALL, 5);

    auto* fields = new wxFlexGridSizer(2, 5, 5);
    column->Add(fields, 0, wxALL, 5);
    // Adds one label and its field, which fill one row of the two-column grid. The order of the
    // calls is also the tab order.
    const auto addField = [&](const wxString& label, long style, const char* name)
    {
        fields->Add(MessageFrame::CreateLabel(frame.GetPanel(), label, 10), 0, wxALIGN_CENTER_VERTICAL);
        auto* field = new wxTextCtrl(frame.GetPanel(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxSize(FieldWidth, -1), style, wxDefaultValidator, name);
        fields->Add(field, 0, wxALIGN_CENTER_VERTICAL);
        return field;
    };
    m_email = addField(_("E-mail:"), 0, "email");
    m_password = addField(_("Password:"), wxTE_PASSWORD, "password");

    frame.AddSpacer();
    frame.AddButtonRow(true);
    if (m_kind == KIND_STARTUP)
        frame.AddButton(ID_OFFLINE_MODE, _("Off-Line Mode"));
    frame.AddStretch();
    // Enter in either field logs in.
    frame.AddButton(wxID_OK, _("Log in"))->SetDefault();
    if (m_kind == KIND_STARTUP)
        frame.AddButton(wxID_EXIT, _("Exit"));
    else
        frame.AddButton(wxID_CANCEL, _("Cancel"));
    m_email->SetFocus();
    // The close box and Escape never log in: without a "Cancel" button the toolkit would
    // press "Log in" for them.
    SetEscapeId(wxID_CANCEL);
}

void AccountDlg::SetMessage(const wxString& text, bool error)
{
    m_message->SetForegroundColour(error ? errorColour : MessageFrame::textColour);
    MessageFrame::SetMessage(m_message, text);
    // The new text may need more or less room, so the panel is laid out before the dialog is
    // fitted around it.
    m_message->GetParent()->Layout();
    Fit();
    // A fitted size below the least of every dialog grows to it, as at creation.
    wxSize size = GetSize();
    // IncTo raises each dimension on its own: with a minimum of 400 by 150, a fitted 300 by 200
    // would become 400 by 200.
    size.IncTo(minimumSize);
    SetSize(size);
}

void AccountDlg::SetEmail(const wxString& email)
{
    m_email->ChangeValue(email);
    // A known address leaves the password to type.
    if (!email.empty())
        m_password->SetFocus();
}

// Trim changes the string in place, one end per call, so it works on a copy of the field's text.
wxString AccountDlg::GetEmail() const { return wxString(m_email->GetValue()).Trim(true).Trim(false); }

// Not trimmed, unlike the address: blanks may belong to a password.
wxString AccountDlg::GetPassword() const { return m_password->GetValue(); }

void AccountDlg::ClearPassword()
{
    m_password->ChangeValue(wxString());
    m_password->SetFocus();
}

void AccountDlg::OnButton(wxCommandEvent& event)
{
    // An address of blanks alone counts as empty, a password of blanks does not. Only "Log in" is
    // checked, so the other buttons work with empty fields.
    if (event.GetId() == wxID_OK && (GetEmail().empty() || GetPassword().empty()))
    {
        SetMessage(_("Enter the e-mail address and the password."), true);
        (GetEmail().empty() ? m_email : m_password)->SetFocus();
        // Returning without EndModal keeps the dialog open, with the keyboard in the first field
        // that lacks text.
        return;
    }
    EndModal(event.GetId());
}

} // namespace Dravnel::UI
