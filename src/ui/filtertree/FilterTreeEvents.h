#pragma once

#include "ui/navigate/NavigateEvents.h"

#include <wx/event.h>

namespace Dravnel::UI
{

/// Offers arrived: raised by the search-request tree on its parent for every found-offer
/// batch that holds offers, as a plain command event with id 0, so that it climbs to the
/// main window. Always on the main thread.
wxDECLARE_EVENT(wxEVT_NEW_MESSAGE_COME_EVENT, wxCommandEvent);

// The new-request tool's event, wxEVT_TOOLBAR_BUTTON_EVENT, is the navigator's: every page
// sends it.

} // namespace Dravnel::UI
