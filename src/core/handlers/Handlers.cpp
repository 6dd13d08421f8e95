/*
 * Cuts zero-terminated definition text into elements and fields and turns their bytes into
 * numbers, flags and strings. The field readers share one path: ReadField cuts the bytes before
 * the end byte and moves the caller's cursor, and the conversion then sees that view alone. The
 * cursor is the only reading state, so fields must be read in the order they were written. Views
 * and element contents point into the caller's text, which has to outlive them.
 */
#include "core/handlers/Handlers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace Dravnel::Core
{

namespace
{

// Only ASCII bytes count as blanks and digits, whatever the locale says.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

/// Digits from the start of bytes as a magnitude, saturated at limit; `digits` is set to
/// the number of digits read.
uint64_t ReadDigits(std::string_view bytes, uint64_t limit, size_t& digits)
{
    uint64_t value = 0;
    digits = 0;
    while (digits < bytes.size() && IsAsciiDigit(bytes[digits]))
    {
        const unsigned digit = static_cast<unsigned>(bytes[digits] - '0');
        // Tests before multiplying, so the product cannot wrap. With limit 2147483647 and value
        // 214748364, a digit 7 still fits, while 8 gives the limit, and further digits keep it
        // there.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
        ++digits;
    }
    return value;
}

/// A signed number as the C library's atol reads it (leading blanks, one sign, digits),
/// saturated at [-limit - 1, limit].
int64_t ReadSigned(std::string_view bytes, uint64_t limit)
{
    size_t start = 0;
    while (start < bytes.size() && IsBlank(bytes[start]))
        ++start;
    bool negative = false;
    if (start < bytes.size() && (bytes[start] == '-' || bytes[start] == '+'))
        negative = bytes[start++] == '-';
    size_t digits = 0;
    // A negative number may reach one further: with limit INT_MAX, -2147483648 is read exactly.
    const uint64_t magnitude = ReadDigits(bytes.substr(start), negative ? limit + 1 : limit, digits);
    // The negative limit + 1 does not fit the signed type; build it from -limit.
    if (negative)
        return magnitude > limit ? -static_cast<int64_t>(limit) - 1 : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

} // namespace

Handlers::Handlers() : m_currentSite(nullptr), m_globalSite(nullptr) {}

const char* Handlers::GetTextFromTAGStepByStep(const char* name, const char** position, int& length)
{
    if (!position || !*position || !**position)
    {
        length = 0;
        return nullptr;
    }
    const char* at = *position;
    const size_t nameLength = std::strlen(name);
    // strncmp stops at the text's zero byte, so at[nameLength + 1] is still inside the text.
    if (at[0] != '<' || std::strncmp(at + 1, name, nameLength) != 0 || at[nameLength + 1] != '>')
        return nullptr;
    const char* content = at + nameLength + 2;
    const std::string closing = std::string("</") + name + ">";
    // The first closing tag ends the content, so an element cannot contain another of its own
    // name. The cursor moves only after a full match, which lets a caller try a different name at
    // the same place.
    const char* found = std::strstr(content, closing.c_str());
    if (!found || found - content > INT_MAX)
        return nullptr;
    length = static_cast<int>(found - content);
    *position = found + closing.size();
    return content;
}

const char* Handlers::GetTextFromTAGStepByStep(const char* tag, unsigned long tagLength, const char* data)
{
    if (!data || !*data || std::strncmp(data, tag, tagLength) != 0)
        return nullptr;
    return data + tagLength;
}

std::string_view Handlers::ReadField(const char** position)
{
    const char* start = *position;
    if (!start)
        return std::string_view();
    // At the terminating zero the cursor stays put and further reads give empty fields. ReadPairs
    // relies on this: an empty parameter id reads 0 and ends its loop.
    const char* end = start;
    while (*end && *end != FieldEnd)
        ++end;
    *position = *end ? end + 1 : end;
    return std::string_view(start, end - start);
}

uint64_t Handlers::ReadUnsigned(const char** position) { return ToUnsigned(ReadField(position)); }

int Handlers::ReadNumber(const char** position) { return ToNumber(ReadField(position)); }

bool Handlers::ReadFlag(const char** position) { return ReadField(position) == "1"; }

wxString Handlers::ReadText(const char** position) const { return ToText(ReadField(position)); }

wxString Handlers::ReadNarrowText(const char** position)
{
    const std::string_view bytes = ReadField(position);
    return bytes.empty() ? wxString() : wxString(bytes.data(), wxConvLibc, bytes.size());
}

double Handlers::ReadDecimal(const char** position, double fallback)
{
    return ToDecimal(ReadField(position), fallback);
}

const char* Handlers::StepOver(const char* position, size_t count)
{
    // With count 2 and one byte left, this moves one byte, onto the terminating zero.
    return position ? position + strnlen(position, count) : position;
}

uint64_t Handlers::ToUnsigned(std::string_view bytes)
{
    // The count is dropped here: no digits and a written 0 both give 0.
    size_t digits = 0;
    return ReadDigits(bytes, UINT64_MAX, digits);
}

int Handlers::ToNumber(std::string_view bytes) { return static_cast<int>(ReadSigned(bytes, INT_MAX)); }

int64_t Handlers::ToLong(std::string_view bytes) { return ReadSigned(bytes, INT64_MAX); }

double Handlers::ToDecimal(std::string_view bytes, double fallback)
{
    size_t start = 0;
    while (start < bytes.size() && IsBlank(bytes[start]))
        ++start;
    // from_chars takes no leading plus, so it is skipped; in "+-5" it stays, so that the
    // conversion fails and gives the fallback.
    if (start + 1 < bytes.size() && bytes[start] == '+' && bytes[start + 1] != '-')
        ++start;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(bytes.data() + start, bytes.data() + bytes.size(), value);
    // from_chars also accepts "inf" and "nan", which the finite test turns into the fallback.
    // Bytes after the number are ignored: "1.5x" gives 1.5.
    if (result.ec != std::errc() || !std::isfinite(value))
        return fallback;
    return value;
}

wxString Handlers::ToText(std::string_view bytes) const
{
    return bytes.empty() ? wxString() : wxString(bytes.data(), m_converter, bytes.size());
}

} // namespace Dravnel::Core
