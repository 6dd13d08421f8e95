/*
 * Shortens page text to a single line for the log, with PageExcerpt putting the address before
 * what TextExcerpt returns.
 */
#include "commands/LogExcerpt.h"

namespace Dravnel::Core
{

wxString TextExcerpt(const wxString& text)
{
    // Cutting before the scan keeps the work small however long the page is.
    wxString start = text.Left(LogExcerptCharacters);
    for (wxString::iterator it = start.begin(); it != start.end(); ++it)
        if (*it < wxUniChar(0x20) || *it == wxUniChar(0x7f))
            *it = ' ';
    return wxString::Format("%zu characters: %s%s", text.length(), start,
                            text.length() > LogExcerptCharacters ? wxString::FromUTF8("\xE2\x80\xA6") : wxString());
}

wxString PageExcerpt(const wxString& address, const wxString& text)
{
    return wxString::Format("'%s', %s", address, TextExcerpt(text));
}

} // namespace Dravnel::Core
