#pragma once

#include <wx/event.h>

namespace Dravnel::UI
{

/// Offers arrived: raised by the search-request tree on its parent for every found-offer
/// batch that holds offers, as a plain command event with id 0, so that it climbs to the
/// main window. Always on the main thread.
wxDECLARE_EVENT(wxEVT_NEW_MESSAGE_COME_EVENT, wxCommandEvent);

/// Enables (integer 1) or disables (integer 0) the main window's new-request tool: a
/// command event with id 9000 that a navigator page processes at once on its parent, so
/// that it climbs to the main window.
wxDECLARE_EVENT(wxEVT_TOOLBAR_BUTTON_EVENT, wxCommandEvent);

} // namespace Dravnel::UI
