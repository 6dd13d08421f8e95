/*
 * Tells the user that the server could not be reached and offers to work offline, try again or
 * exit. The code here only builds the window and keeps no state: the caller learns the choice from
 * the id the dialog ends with, so the three button ids must stay distinct.
 */
#include "ui/dialogs/ServerFailDlg.h"

#include "addinctrl/StaticText.h"
#include "ui/basedlg/MessageFrame.h"

#include <wx/sizer.h>

namespace Dravnel::UI
{

wxIMPLEMENT_DYNAMIC_CLASS(ServerFailDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ServerFailDlg, BaseDlg)
    EVT_BUTTON(wxID_ANY, ServerFailDlg::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

ServerFailDlg::ServerFailDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                             long style)
{
    Init();
    Create(parent, id, title, pos, size, style);
}

void ServerFailDlg::Init() { SetReturnCode(wxID_EXIT); }

void ServerFailDlg::CreateControls()
{
    MessageFrame frame(this, "no_connection", {wxLEFT | wxRIGHT | wxTOP, 0, wxALL, wxALIGN_CENTER_VERTICAL | wxALL});
    frame.GetBodyRow()->Add(frame.CreateMessage(_("Failed to connect to server. Check your Internet access. You can "
                                                  "try to connect to server again or run the program in offline "
                                                  "mode.")),
                            0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    frame.AddSpacer();
    frame.AddButtonRow(true);
    frame.AddButton(ID_OFFLINE_MODE, _("Off-Line Mode"));
    // The stretch takes up the free width of the row, which sets the offline choice apart from the
    // two buttons after it.
    frame.AddStretch();
    frame.AddButton(ID_TRY_AGAIN, _("Try Again"));
    frame.AddButton(wxID_EXIT, _("Exit"));
}

} // namespace Dravnel::UI
