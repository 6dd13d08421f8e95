/*
 * Defines the navigator's three event types once, so that senders and handlers share the same
 * values.
 */
#include "ui/navigate/NavigateEvents.h"

namespace Dravnel::UI::Controls
{

wxDEFINE_EVENT(wxEVT_FILL_STATISTIC_EVENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_SHOW_PANE_EVENT, wxCommandEvent);

} // namespace Dravnel::UI::Controls

namespace Dravnel::UI
{

wxDEFINE_EVENT(wxEVT_TOOLBAR_BUTTON_EVENT, wxCommandEvent);

} // namespace Dravnel::UI
