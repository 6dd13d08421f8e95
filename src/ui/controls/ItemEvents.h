#pragma once

#include <wx/event.h>

class wxWindow;

namespace Dravnel::UI::Controls
{

// Clicks on the picture buttons of list rows and HTML pages. All are command events sent
// synchronously; their client data (an item index as uint64_t, a FavoritePopUpStruct,
// a Core::CallPopUpStruct or a Core::Contact) is valid only while the dispatch runs.
wxDECLARE_EVENT(wxEVT_MESSAGE_DELETE_CLICK_EVENT, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_MESSAGE_RESTORE_CLICK_EVENT, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_MESSAGE_EDIT_CLICK_EVENT, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_MESSAGE_CALL_CLICK_EVENT, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_MESSAGE_PRINT_CLICK_EVENT, wxCommandEvent);
/// Allocated with the others and sent by nobody: the seller's offers travel as the menu
/// command 2201 with the contact.
wxDECLARE_EVENT(wxEVT_MESSAGE_CARS_CLICK_EVENT, wxCommandEvent);

/// Sends an item event the one way every sender does: id and event object are those of
/// `parent`, and `target` handles it at once (ProcessEvent). `clientData` is not owned
/// and need only live until this returns. True when a handler processed the event.
bool SendItemEvent(wxEvtHandler* target, wxWindow* parent, wxEventType type, void* clientData, int value = 0);

} // namespace Dravnel::UI::Controls
