#include "database/SqlText.h"

#include "data/text/PageCharacters.h"
#include "stringencoders/modp_numtoa.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <wx/strconv.h>

namespace Dravnel::Core
{

namespace
{

/// Appends bytes with quotes doubled and NUL bytes and search marks (U+E000 and U+E001,
/// EE 80 80 and EE 80 81 in UTF-8) dropped. Quote and NUL are ASCII, and no byte of a
/// multi-byte UTF-8 sequence is below 0x80, so this equals quoting the characters first.
void AppendEscaped(std::string& out, const char* bytes, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        const char c = bytes[i];
        if (c == '\0')
            continue;
        if (static_cast<unsigned char>(c) == 0xEE && i + 2 < length &&
            static_cast<unsigned char>(bytes[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(bytes[i + 2]) == 0x80 || static_cast<unsigned char>(bytes[i + 2]) == 0x81))
        {
            i += 2;
            continue;
        }
        if (c == '\'')
            out += '\'';
        out += c;
    }
}

} // namespace

SqlText& SqlText::Whole(long long value)
{
    char buffer[24];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof(buffer), value);
    m_out.append(buffer, end.ptr);
    return *this;
}

SqlText& SqlText::Unsigned(unsigned long long value)
{
    char buffer[24];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof(buffer), value);
    m_out.append(buffer, end.ptr);
    return *this;
}

SqlText& SqlText::Id32(size_t id) { return Unsigned(static_cast<uint32_t>(id)); }

SqlText& SqlText::Real(double value)
{
    // "nan" or "inf" would be read as a column name, and fail the whole statement text.
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    modp_dtoa2(value, buffer, 2);
    m_out += buffer;
    return *this;
}

SqlText& SqlText::Quoted(const wxString& text)
{
    // Offer texts are mostly ASCII: those characters are copied as they are; from the first
    // other character on, the rest goes through the same UTF-8 converter the statement runner
    // used for whole texts.
    const wxStringCharType* chars = text.wx_str();
    const size_t length = text.length();
    m_out += '\'';
    size_t i = 0;
    for (; i < length && static_cast<uint32_t>(chars[i]) < 0x80; ++i)
    {
        const char c = static_cast<char>(chars[i]);
        if (c == '\0')
            continue;
        if (c == '\'')
            m_out += '\'';
        m_out += c;
    }
    if (i < length)
    {
        // A code point with no UTF-8 form makes the converter give nothing for the whole
        // rest, or a surrogate's invalid bytes: such a rest is written with U+FFFD for them.
        const wxStringCharType* rest = chars + i;
        size_t count = length - i;
        wxString replaced;
        if (std::any_of(rest, rest + count,
                        [](wxStringCharType c) { return !PageCharacters::IsCharacter(static_cast<wxUint32>(c)); }))
        {
            replaced.assign(rest, count);
            PageCharacters::ReplaceNonCharacters(replaced);
            rest = replaced.wx_str();
            count = replaced.length();
        }
        size_t size = 0;
        const wxCharBuffer bytes = wxMBConvUTF8().cWC2MB(rest, count, &size);
        if (bytes.data())
            AppendEscaped(m_out, bytes.data(), size);
    }
    m_out += '\'';
    return *this;
}

wxString IdText(size_t id)
{
    char buffer[16];
    modp_uitoa10(static_cast<uint32_t>(id), buffer);
    return wxString::FromAscii(buffer);
}

} // namespace Dravnel::Core
