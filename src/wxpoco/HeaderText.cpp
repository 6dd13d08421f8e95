/*
 * Detects, replaces or spells out header-breaking bytes one at a time; multibyte UTF-8 characters
 * stay whole, as their bytes are all 0x80 or above.
 */
#include "wxpoco/HeaderText.h"

namespace Dravnel::Core
{

namespace
{

// The explicit length 3 keeps the NUL, at which a plain C string would end.
const std::string LineBreaks("\r\n\0", 3);

} // namespace

bool HasLineBreak(const std::string& bytes) { return bytes.find_first_of(LineBreaks) != std::string::npos; }

std::string ReplaceLineBreaks(const std::string& bytes, const std::string& replacement)
{
    std::string kept;
    kept.reserve(bytes.size());
    for (const char c : bytes)
    {
        // Each byte counts alone: CR LF with a one-space replacement becomes two spaces.
        if (LineBreaks.find(c) == std::string::npos)
            kept += c;
        else
            kept += replacement;
    }
    return kept;
}

wxString LineBreaksShown(const std::string& bytes)
{
    std::string shown;
    for (const char c : bytes)
    {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    return wxString::FromUTF8(shown.data(), shown.size());
}

} // namespace Dravnel::Core
