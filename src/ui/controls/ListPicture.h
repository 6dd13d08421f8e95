#pragma once

#include <wx/image.h>
#include <wx/string.h>

namespace Dravnel::UI::Controls
{

/// The picture file at `relative` below the resources folder ("rc/img/..."), its format
/// found from the file. A missing or unreadable file gives an empty image and a warning
/// quoting the path; the rows then show their frame without the picture. Main thread.
wxImage LoadListPicture(const wxString& relative);

} // namespace Dravnel::UI::Controls
