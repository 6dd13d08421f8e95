/*
 * Defines the click event types and the one function that builds and dispatches such an event. The
 * event lives on the stack and is handled before SendItemEvent returns, which is why callers can
 * pass the address of a local variable as client data.
 */
#include "ui/controls/ItemEvents.h"

#include <wx/window.h>

namespace Dravnel::UI::Controls
{

// Defined in this order so that the numbers come out as the other units expect them.
wxDEFINE_EVENT(wxEVT_MESSAGE_DELETE_CLICK_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MESSAGE_RESTORE_CLICK_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MESSAGE_EDIT_CLICK_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MESSAGE_CALL_CLICK_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MESSAGE_PRINT_CLICK_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MESSAGE_CARS_CLICK_EVENT, wxCommandEvent);

bool SendItemEvent(wxEvtHandler* target, wxWindow* parent, wxEventType type, void* clientData, int value)
{
    if (!target)
        return false;
    // A null parent is allowed and gives id 0.
    wxCommandEvent event(type, parent ? parent->GetId() : 0);
    event.SetEventObject(parent);
    event.SetClientData(clientData);
    event.SetInt(value);
    return target->ProcessEvent(event);
}

} // namespace Dravnel::UI::Controls
