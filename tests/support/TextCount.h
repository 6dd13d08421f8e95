#pragma once

#include <wx/string.h>

namespace Dravnel::Test
{

/// How often `fragment` stands in `text`, occurrences not overlapping; 0 for an empty fragment.
inline size_t CountOccurrences(const wxString& text, const wxString& fragment)
{
    if (fragment.empty())
        return 0;
    size_t count = 0;
    for (size_t at = text.find(fragment); at != wxString::npos; at = text.find(fragment, at + fragment.length()))
        ++count;
    return count;
}

} // namespace Dravnel::Test
