/*
 * Collects the user's own words about a critical error and offers to send the report or to leave.
 * The result is the id of the button, and the text is fetched separately with GetDescription. That
 * method and SetButtonLabel use their controls without a null test, so they may be called only
 * after CreateControls and while the window exists.
 */
#include "ui/dialogs/SendReportDlg.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "ui/basedlg/MessageFrame.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace Dravnel::UI
{

wxIMPLEMENT_DYNAMIC_CLASS(SendReportDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(SendReportDlg, BaseDlg)
    EVT_BUTTON(wxID_ANY, SendReportDlg::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

SendReportDlg::SendReportDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                             long style)
{
    Init();
    Create(parent, id, title, pos, size, style);
}

void SendReportDlg::Init()
{
    m_description = nullptr;
    m_exitButton = nullptr;
    SetReturnCode(wxID_EXIT);
}

void SendReportDlg::CreateControls()
{
    MessageFrame frame(this, "report", {wxLEFT | wxRIGHT | wxTOP, 0, wxALL, wxALL});
    auto* column = new wxBoxSizer(wxVERTICAL);
    frame.GetBodyRow()->Add(column, 0, wxALIGN_CENTER_VERTICAL, 0);
    column->Add(frame.CreateMessage(_("Unfortunately a critical error has occurred and the program will be closed. "
                                      "Please describe why this error happened:")),
                0, wxLEFT | wxRIGHT | wxTOP, 5);
    m_description = new wxTextCtrl(frame.GetPanel(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(250, 75),
                                   wxTE_MULTILINE, wxDefaultValidator, "text");
    column->Add(m_description, 0, wxALL, 5);

    frame.AddSpacer();
    frame.AddButtonRow(false);
    frame.AddButton(ID_SEND_REPORT, _("Send"));
    m_exitButton = frame.AddButton(wxID_EXIT, _("Exit"));
}

void SendReportDlg::SetButtonLabel(const wxString& label)
{
    m_exitButton->SetLabel(label);
    Layout();
    // The new label may need a button of another width. The parent is laid out separately because
    // the dialog's own Layout causes no size event in a child window whose size stays the same.
    m_exitButton->GetParent()->Layout();
}

wxString SendReportDlg::GetDescription() const { return m_description->GetValue(); }

} // namespace Dravnel::UI
