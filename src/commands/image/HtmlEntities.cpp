// The HTML entity decoding of the commands, on wx's HTML library (wx core, no window).
#include "commands/Utils.h"
#include "data/text/PageCharacters.h"

#include <wx/html/htmlpars.h>

namespace Dravnel::Core
{

wxString DecodeHtmlEntities(const wxString& text)
{
    // The parser keeps no state between calls; one per call keeps worker threads apart.
    wxHtmlEntitiesParser parser;
    wxString decoded = parser.Parse(text);
    // The parser gives a numeric entity's code point as it is, even one above U+10FFFF
    // ("&#x110000;", or "&#99999999999999999999;" read past its range) or a surrogate
    // ("&#xD800;"): these become U+FFFD, as browsers show them, and controls written as
    // entities ("&#7;") go as those of the page itself do.
    PageCharacters::Clean(decoded);
    return decoded;
}

} // namespace Dravnel::Core
