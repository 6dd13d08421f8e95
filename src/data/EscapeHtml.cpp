/*
 * Escapes a text in one pass into a new string, so the ampersands it writes are not escaped again,
 * though a text that was already escaped is.
 */
#include "data/EscapeHtml.h"

namespace Dravnel::Core
{

wxString EscapeHtml(const wxString& text)
{
    wxString escaped;
    // An eighth is spare room, not a limit.
    escaped.reserve(text.length() + text.length() / 8);
    for (const wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace Dravnel::Core
