/*
 * Defines the two screen event types and their event class, whose constructor turns a null type
 * into the close event.
 */
#include "ui/screens/wxScreenEvent.h"

namespace Dravnel::UI
{

wxDEFINE_EVENT(wxEVT_SCREEN_CLOSE, wxScreenEvent);
wxDEFINE_EVENT(wxEVT_SCREEN_MODIFYING, wxScreenEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxScreenEvent, wxNotifyEvent);

wxScreenEvent::wxScreenEvent(wxEventType type, int id)
    : wxNotifyEvent(type == wxEVT_NULL ? static_cast<wxEventType>(wxEVT_SCREEN_CLOSE) : type, id)
{
}

} // namespace Dravnel::UI
