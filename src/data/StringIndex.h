#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

/// One entry of a code index: a code and the table row it names.
struct StringIndex
{
    wxString code;
    size_t row;
};

/// Exact, case-sensitive order of two entries' codes by character values.
int StringIndexCmp(const StringIndex& first, const StringIndex& second);

} // namespace Dravnel::Core
