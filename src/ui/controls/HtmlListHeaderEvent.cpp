/*
 * Defines the event type once, for all users of its declaration.
 */
#include "ui/controls/HtmlListHeaderEvent.h"

namespace Dravnel::UI::Controls
{

wxDEFINE_EVENT(wxEVT_HTML_LIST_HEADER_EVENT, wxCommandEvent);

} // namespace Dravnel::UI::Controls
