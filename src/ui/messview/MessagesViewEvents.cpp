/*
 * Defines the event type the header declares, giving it one definition for all users.
 */
#include "ui/messview/MessagesViewEvents.h"

namespace Dravnel::UI
{

wxDEFINE_EVENT(wxEVT_MINIMIZE_DETAIL_EVENT, wxCommandEvent);

} // namespace Dravnel::UI
