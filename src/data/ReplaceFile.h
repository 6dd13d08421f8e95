#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

/// Replaces the file at `path` by the bytes, all or nothing: they go to a new file in the
/// same folder, readable by the user alone, which is flushed, closed and only then renamed
/// over the old one. On a full disk or any other failure the old file stays as it was and
/// nothing partial is left behind. The folder is made when missing.
bool ReplaceFile(const wxString& path, const char* data, size_t size);

} // namespace Dravnel::Core
