/*
 * Measures texts by the bytes their UTF-8 form would take, without converting them. Both public
 * checks first compare the character count with a quarter of the limit and count character by
 * character only above that. FitsAddress then answers for the whole address, while Bound shortens
 * its text in place.
 */
#include "commands/OfferTextLimit.h"

#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

size_t Utf8Length(wxUniChar c)
{
    const auto code = static_cast<wxUint32>(c.GetValue());
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

} // namespace

bool OfferTextLimit::FitsAddress(const wxString& address, const wxString& field)
{
    // 2048 characters at four bytes each make 8192, just the limit.
    if (address.length() <= MaxAddressBytes / 4)
        return true;
    size_t bytes = 0;
    for (const wxUniChar c : address)
        bytes += Utf8Length(c);
    if (bytes <= MaxAddressBytes)
        return true;
    wxLogError("An offer is refused: its %s is %zu bytes long (the limit is %zu bytes): '%s...'", field, bytes,
               MaxAddressBytes, address.Left(80));
    return false;
}

bool OfferTextLimit::Bound(wxString& text, size_t maxBytes, const wxString& field)
{
    // No character takes more than four bytes: most texts need no count at all.
    if (text.length() <= maxBytes / 4)
        return false;
    size_t bytes = 0;
    size_t kept = 0;
    for (const wxUniChar c : text)
    {
        const size_t length = Utf8Length(c);
        // With a limit of 4096 and 4095 bytes counted, a two-byte character would make 4097, so
        // the text ends at 4095.
        if (bytes + length > maxBytes)
            break;
        bytes += length;
        ++kept;
    }
    const size_t characters = text.length();
    if (kept == characters)
        return false;
    text.Truncate(kept);
    wxLogWarning("The offer's %s was cut from %zu characters to %zu bytes (the limit is %zu bytes): '%s...'", field,
                 characters, bytes, maxBytes, text.Left(40));
    return true;
}

} // namespace Dravnel::Core
