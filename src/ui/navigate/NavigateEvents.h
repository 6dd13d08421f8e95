#pragma once

#include <wx/event.h>

namespace Dravnel::UI::Controls
{

/// Asks a navigator page to refresh its counts; the navigator sends it to a page, with the
/// page's id and the page as event object, just before it opens the page. Synchronous.
wxDECLARE_EVENT(wxEVT_FILL_STATISTIC_EVENT, wxCommandEvent);
/// Asks the main frame to show a caption; client data is a `UI::CaptionInfo` valid while
/// the event is processed. Sent by a page through its parent, synchronously.
wxDECLARE_EVENT(wxEVT_SHOW_PANE_EVENT, wxCommandEvent);

} // namespace Dravnel::UI::Controls

namespace Dravnel::UI
{

/// Asks the main frame to enable (integer 1) or disable (0) its new-item tool; id 9000, sent
/// by a navigator page through its parent, synchronously.
wxDECLARE_EVENT(wxEVT_TOOLBAR_BUTTON_EVENT, wxCommandEvent);

} // namespace Dravnel::UI
