// The HTML entity decoding of the commands, on wx's HTML library (wx core, no window).
#include "commands/Utils.h"
#include "data/text/PageCharacters.h"

#include <wx/html/htmlpars.h>

namespace Dravnel::Core
{

namespace
{

/// A character of an entity's name as the toolkit's parser reads it after "&".
bool IsEntityNameChar(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '#';
}

/// Whether the name `text[from, to)` read after "&" is a numeric reference to code point 0
/// ("#0", "#000", "#x0", "#X00").
bool IsNulReference(const wxString& text, size_t from, size_t to)
{
    size_t digits = from + 1;
    if (digits < to && (text[digits] == 'x' || text[digits] == 'X'))
        ++digits;
    if (to - from < 2 || text[from] != '#' || digits >= to)
        return false;
    for (size_t at = digits; at < to; ++at)
        if (text[at] != '0')
            return false;
    return true;
}

} // namespace

wxString DecodeHtmlEntities(const wxString& text)
{
    // The parser keeps no state between calls; one per call keeps worker threads apart.
    wxHtmlEntitiesParser parser;
    // The parser leaves a reference to code point 0 ("&#0;") as it is written, as for a name
    // it does not know: such a reference stands for no character and gives nothing. The text
    // around it is parsed piece by piece, which reads every other entity as one parse of the
    // whole would, since no entity's name reaches past an "&".
    wxString decoded;
    size_t from = 0;
    size_t at = text.find("&#");
    while (at != wxString::npos)
    {
        size_t end = at + 1;
        while (end < text.length() && IsEntityNameChar(text[end]))
            ++end;
        if (IsNulReference(text, at + 1, end))
        {
            decoded += parser.Parse(text.substr(from, at - from));
            from = end < text.length() && text[end] == ';' ? end + 1 : end;
        }
        at = text.find("&#", end);
    }
    decoded += from == 0 ? parser.Parse(text) : parser.Parse(text.substr(from));
    // The parser gives a numeric entity's code point as it is, even one above U+10FFFF
    // ("&#x110000;", or "&#99999999999999999999;" read past its range) or a surrogate
    // ("&#xD800;"): these become U+FFFD, as browsers show them, and controls written as
    // entities ("&#7;") go as those of the page itself do.
    PageCharacters::Clean(decoded);
    return decoded;
}

} // namespace Dravnel::Core
