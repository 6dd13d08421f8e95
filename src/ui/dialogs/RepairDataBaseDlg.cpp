/*
 * Asks how to repair the damaged offer cache and keeps the answer in m_fullRecovery. The flag
 * starts as full, and OnRadioButton updates it by the id of the chosen button, wxID_YES or
 * wxID_NO. EndModal has the last word, since it returns the flag to full unless the result is
 * wxID_FORWARD, so the answer is final only after the modal loop.
 */
#include "ui/dialogs/RepairDataBaseDlg.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "ui/basedlg/MessageFrame.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

namespace Dravnel::UI
{

wxIMPLEMENT_DYNAMIC_CLASS(RepairDataBaseDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(RepairDataBaseDlg, BaseDlg)
    EVT_BUTTON(wxID_ANY, RepairDataBaseDlg::OnButton)
    EVT_RADIOBUTTON(wxID_ANY, RepairDataBaseDlg::OnRadioButton)
wxEND_EVENT_TABLE();
// clang-format on

namespace
{

/// A recovery choice with its note indented under the choice's text.
wxRadioButton* AddChoice(wxWindow* panel, wxSizer* column, int id, const wxString& label, const wxString& note)
{
    // Font and colour before the window exists: made with its final size, the native button
    // is never given less room than its larger font needs.
    auto* choice = new wxRadioButton();
    choice->SetForegroundColour(MessageFrame::textColour);
    choice->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString));
    // Neither choice is created with wxRB_GROUP, so the two share one group and selecting one
    // clears the other.
    choice->Create(panel, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "radioButton");
    column->Add(choice, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    Controls::StaticText* text = MessageFrame::CreateLabel(panel, note, 10);
    text->Wrap(220);
    column->Add(text, 0, wxLEFT, 21);
    return choice;
}

} // namespace

RepairDataBaseDlg::RepairDataBaseDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                                     const wxSize& size, long style)
{
    Init();
    Create(parent, id, title, pos, size, style);
}

void RepairDataBaseDlg::Init()
{
    m_fullRecovery = true;
    SetReturnCode(wxID_EXIT);
}

void RepairDataBaseDlg::CreateControls()
{
    MessageFrame frame(this, "database_repair", {wxLEFT | wxRIGHT | wxTOP, 0, wxALL, wxALL});
    wxWindow* panel = frame.GetPanel();
    auto* column = new wxBoxSizer(wxVERTICAL);
    frame.GetBodyRow()->Add(column, 0, wxALIGN_CENTER_VERTICAL, 0);
    column->Add(frame.CreateMessage(_("An error in car offers cache was detected.\nYou need to fix it.")), 0, wxALL, 5);
    column->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    wxRadioButton* full = AddChoice(panel, column, wxID_YES, _("full data recovery"),
                                    _("data is being restored, it may take some time."));
    // SetValue sends no event, so OnRadioButton does not run. The button preselected here
    // therefore has to agree with the value Init gives m_fullRecovery.
    full->SetValue(true);
    column->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    AddChoice(panel, column, wxID_NO, _("fast data recovery"), _("all car offers will be deleted."));

    frame.AddSpacer();
    frame.AddButtonRow(false);
    frame.AddButton(wxID_FORWARD, _("Next>"));
    frame.AddButton(wxID_EXIT, _("Exit"));
}

void RepairDataBaseDlg::EndModal(int result)
{
    // If the user picks the fast recovery and then presses "Exit", the flag goes from false back
    // to true here, before the caller can read it.
    if (result != wxID_FORWARD)
        m_fullRecovery = true;
    BaseDlg::EndModal(result);
}

void RepairDataBaseDlg::OnRadioButton(wxCommandEvent& event) { m_fullRecovery = event.GetId() == wxID_YES; }

} // namespace Dravnel::UI
