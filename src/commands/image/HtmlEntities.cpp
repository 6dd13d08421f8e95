// The HTML entity decoding of the commands, on wx's HTML library (wx core, no window).
#include "commands/Utils.h"

#include <wx/html/htmlpars.h>

namespace Dravnel::Core
{

wxString DecodeHtmlEntities(const wxString& text)
{
    // The parser keeps no state between calls; one per call keeps worker threads apart.
    wxHtmlEntitiesParser parser;
    return parser.Parse(text);
}

} // namespace Dravnel::Core
