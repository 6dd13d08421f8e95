#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// The display text of a number with `precision` decimals and the locale's thousands
/// separator: the same text as wxNumberFormatter::ToString(value, precision,
/// Style_WithThousandsSep). The toolkit asks the locale for its separators on every call,
/// which costs more than the formatting itself; here they are asked once per thread and
/// asked again when the program's locale changes. Any thread.
wxString WithThousandsSeparators(double value, int precision);

} // namespace Dravnel::Core
