#include "ui/filtertree/FilterTreeEvents.h"

namespace Dravnel::UI
{

wxDEFINE_EVENT(wxEVT_NEW_MESSAGE_COME_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_TOOLBAR_BUTTON_EVENT, wxCommandEvent);

} // namespace Dravnel::UI
