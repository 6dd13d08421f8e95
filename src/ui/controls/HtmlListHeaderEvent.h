#pragma once

#include <wx/event.h>

namespace Dravnel::UI::Controls
{

/// Sent by the report-view control to its list body when the columns change: the client
/// data points at an int, the total width of the columns, valid during the dispatch only.
wxDECLARE_EVENT(wxEVT_HTML_LIST_HEADER_EVENT, wxCommandEvent);

} // namespace Dravnel::UI::Controls
