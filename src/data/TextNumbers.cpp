#include "data/TextNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace Dravnel::Core
{

namespace
{

/// Start of the number in a UTF-8 text, after leading blanks and a plus sign.
const char* SkipToNumber(const char* begin, const char* end)
{
    while (begin < end && (*begin == ' ' || (*begin >= '\t' && *begin <= '\r')))
        ++begin;
    if (begin < end && *begin == '+' && begin + 1 < end && begin[1] != '-')
        ++begin;
    return begin;
}

} // namespace

bool ReadCLong(const wxString& text, long& value)
{
    if (text.ToCLong(&value))
        return true;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* end = utf8.data() + utf8.length();
    const char* begin = SkipToNumber(utf8.data(), end);
    value = 0;
    const std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ec == std::errc::result_out_of_range)
        value = (begin < end && *begin == '-') ? LONG_MIN : LONG_MAX;
    else if (result.ec != std::errc())
        value = 0;
    return false;
}

bool ReadCDouble(const wxString& text, double& value)
{
    // "nan", "inf" and numbers beyond the range of a double are read by the library, but no
    // page means them: they are unreadable, as any other text that is no number.
    if (text.ToCDouble(&value) && std::isfinite(value))
        return true;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* end = utf8.data() + utf8.length();
    const char* begin = SkipToNumber(utf8.data(), end);
    value = 0.0;
    const std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        value = 0.0;
    return false;
}

} // namespace Dravnel::Core
