#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// The folder of the setting "Model"."DataFilesPath" as a full path with a trailing
/// separator, whether or not it exists yet: the photos, map pictures and logos lie below it.
wxString DataFilesFolder();

} // namespace Dravnel::Core
