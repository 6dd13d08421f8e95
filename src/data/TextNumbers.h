#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// Reading numbers from text that may come from a web page: anything, of any length.
/// Each returns true when the whole text is one number in the C locale; `value` is then
/// that number, else the number the leading characters form (0 when there is none,
/// saturated when it is out of range). A real number that is not finite ("nan", "inf", or
/// beyond the range of a double) is unreadable and gives 0.
bool ReadCLong(const wxString& text, long& value);
bool ReadCDouble(const wxString& text, double& value);

} // namespace Dravnel::Core
