/*
 * Builds an error dialog in a neutral form, which the caller then adapts. CreateControls makes the
 * message and all the buttons, one of them hidden, and keeps pointers to the parts that vary.
 * ShowErrorData or ShowAfterCrashErrorData changes those parts, so either must come after
 * CreateControls and before the dialog is shown. Button presses go to the inherited OnButton.
 */
#include "ui/dialogs/CrashDlg.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "ui/basedlg/MessageFrame.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace Dravnel::UI
{

wxIMPLEMENT_DYNAMIC_CLASS(CrashDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CrashDlg, BaseDlg)
    EVT_BUTTON(wxID_ANY, CrashDlg::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

CrashDlg::CrashDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size, long style)
{
    Init();
    Create(parent, id, title, pos, size, style);
}

void CrashDlg::Init()
{
    m_thirdButton = nullptr;
    m_exitButton = nullptr;
    m_message = nullptr;
    SetReturnCode(wxID_EXIT);
}

void CrashDlg::CreateControls()
{
    MessageFrame frame(this, "error", {wxLEFT | wxRIGHT | wxTOP, 2, wxEXPAND | wxALL, wxALL});
    auto* column = new wxBoxSizer(wxVERTICAL);
    frame.GetBodyRow()->Add(column, 0, wxALIGN_CENTER_VERTICAL, 0);
    m_message = frame.CreateMessage(_("Unfortunately something happened with our program.\n\nYou can send us error "
                                      "report so we can fix it in new program versions, or you can restart the "
                                      "program."));
    column->Add(m_message, 0, wxALL, 5);

    frame.AddButtonRow(true);
    frame.AddButton(ID_SEND_REPORT, _("Send error report"));
    frame.AddStretch();
    m_thirdButton = frame.AddButton(ID_RESTART, _("Restart"));
    // Created even though hidden, so that its place before "Exit" is fixed; a hidden button takes
    // no room in the row.
    m_thirdButton->Hide();
    m_exitButton = frame.AddButton(wxID_EXIT, _("Exit"));
}

void CrashDlg::ShowErrorData()
{
    // The id changes along with the label, or the button would still report ID_RESTART.
    m_thirdButton->SetId(ID_OFFLINE_MODE);
    m_thirdButton->SetLabel(_("Off-Line Mode"));
    m_thirdButton->Show();
    MessageFrame::SetMessage(m_message,
                             _("An error occurred while receiving data.\nYou can send a report to the developers."));
    // Within the dialog's current size; a text that needs more grows the dialog when it is
    // first shown.
    Layout();
    m_message->GetParent()->Layout();
}

void CrashDlg::ShowAfterCrashErrorData()
{
    m_thirdButton->Hide();
    // Only the label changes. The button still reports wxID_EXIT, so the caller must know which
    // form it showed to tell "Continue" from "Exit". ShowErrorData does not restore this label, so
    // use one form per dialog.
    m_exitButton->SetLabel(_("Continue"));
    MessageFrame::SetMessage(m_message, _("Unfortunately something happened with our program last time.\n\nYou can "
                                          "send us a bug report so we can fix it in new versions of the program."));
    Layout();
    m_message->GetParent()->Layout();
}

} // namespace Dravnel::UI
