#pragma once

#include "data/ExtendedData.h"

#include <map>
#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

/// Extended entries of a detail by name (exact, case-sensitive); the map owns them. Kept
/// in name order so that the stored text of a detail does not change between runs.
using ExtendedHash = std::map<wxString, std::unique_ptr<ExtendedData>>;

} // namespace Dravnel::Core
