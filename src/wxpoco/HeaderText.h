#pragma once

#include <string>
#include <wx/string.h>

namespace Dravnel::Core
{

/// True when `bytes` hold CR, LF or NUL: in an HTTP or mail header each of them ends the
/// line, so that the rest would go out as a header of its own.
bool HasLineBreak(const std::string& bytes);

/// `bytes` with each CR, LF and NUL replaced by `replacement` (removed when it is empty).
std::string ReplaceLineBreaks(const std::string& bytes, const std::string& replacement);

/// `bytes` (UTF-8) as a log line may quote them: CR, LF and NUL written as \r, \n and \0.
wxString LineBreaksShown(const std::string& bytes);

} // namespace Dravnel::Core
