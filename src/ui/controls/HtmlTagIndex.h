#pragma once

#include <wx/string.h>

namespace Dravnel::UI::Controls
{

/// The "INDEX" attribute of a page tag read as C's "%i" reads it: decimal, "0x" hexadecimal
/// or "0" octal, with an optional sign; text that does not start with a number gives 0.
int ParseTagIndex(const wxString& text);

} // namespace Dravnel::UI::Controls
