#pragma once

#include <optional>
#include <wx/string.h>

namespace Dravnel::Core
{

/// A month and year the user typed into a box of the request editor ("6/2015", "06/15",
/// "2015"), packed as the offers' index rows hold it. A year alone stands for each of its
/// months, as a site that compares years reads it: at the upper end of a range it is its last
/// month, else its first. The request editor and the offer list read a box alike through it.
/// No state; any thread.
class TypedMonthYear
{
public:
    /// The packed month and year; nothing for any other text.
    static std::optional<int> Read(const wxString& text, bool upperEnd);
};

} // namespace Dravnel::Core
