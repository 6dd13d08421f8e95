#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// Reading numbers from text that may come from a web page: anything, of any length.
/// Each returns true when the whole text is one number in the C locale; `value` is then
/// that number, else the number the leading characters form (0 when there is none,
/// saturated when it is out of range).
bool ReadCLong(const wxString& text, long& value);
bool ReadCDouble(const wxString& text, double& value);

} // namespace Dravnel::Core
