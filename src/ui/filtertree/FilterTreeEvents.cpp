/*
 * Defines the event type that the header beside it declares.
 */
#include "ui/filtertree/FilterTreeEvents.h"

namespace Dravnel::UI
{

wxDEFINE_EVENT(wxEVT_NEW_MESSAGE_COME_EVENT, wxCommandEvent);

} // namespace Dravnel::UI
