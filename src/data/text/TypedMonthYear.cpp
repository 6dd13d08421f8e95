/*
 * Checks that the text is a year or a month and year, then lets ClassValue pack it, shifting a
 * bare year at a range's upper end.
 */
#include "data/text/TypedMonthYear.h"

#include "data/ClassValue.h"
#include "data/TextNumbers.h"

namespace Dravnel::Core
{

std::optional<int> TypedMonthYear::Read(const wxString& text, bool upperEnd)
{
    long month = 0;
    long year = 0;
    const int slash = text.Find('/');
    if (slash == wxNOT_FOUND)
    {
        if (!ReadCLong(text, year))
            return std::nullopt;
    }
    else if (!ReadCLong(text.Left(slash), month) || !ReadCLong(text.Mid(slash + 1), year) || month < 1 || month > 12)
        return std::nullopt;
    // The parsed numbers serve only as checks, since packing reads the text again; the 15 of
    // "06/15" passes.
    if (year <= 0 || year > 9999)
        return std::nullopt;
    int packed = ClassValue::GetShortDateByString(text);
    if (slash == wxNOT_FOUND && upperEnd)
        packed += 15;
    return packed;
}

} // namespace Dravnel::Core
