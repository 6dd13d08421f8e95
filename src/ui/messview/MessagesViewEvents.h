#pragma once

#include <wx/event.h>

namespace Dravnel::UI
{

/// The offer list changed under a maximised detail pane: the offer screen restores the
/// pane so that the list is visible. A command event without data, processed at once.
wxDECLARE_EVENT(wxEVT_MINIMIZE_DETAIL_EVENT, wxCommandEvent);

} // namespace Dravnel::UI
