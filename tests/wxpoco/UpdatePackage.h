#pragma once

#include <string>
#include <utility>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Test
{

/// A zip archive of the named files, as an update package holds them; a name ending in
/// "/" is a folder entry.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);
/// The SHA-256 digest of the bytes in lower-case hexadecimal, as the version check
/// announces a package.
wxString Sha256(const std::string& bytes);

} // namespace Dravnel::Test
