/*
 * Converts between wxString and locale bytes, trying one encoding after another until a result is
 * non-empty.
 */
#include "wxpoco/LocaleText.h"

#include <wx/strconv.h>

namespace Dravnel::Core
{

std::string ToLocaleBytes(const wxString& text)
{
    if (text.empty())
        return std::string();
    const wxScopedCharBuffer local = text.mb_str(wxConvLibc);
    // Empty text has already returned, so zero bytes here mean that the locale conversion failed.
    if (local.length() > 0)
        return std::string(local.data(), local.length());
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxString FromLocaleBytes(const char* bytes, size_t length)
{
    if (length == 0)
        return wxString();
    wxString text(bytes, wxConvLibc, length);
    if (text.empty())
        text = wxString(bytes, wxConvUTF8, length);
    // ISO-8859-1 maps each byte value to a character, so this last attempt has no undecodable
    // input.
    if (text.empty())
        text = wxString(bytes, wxConvISO8859_1, length);
    return text;
}

} // namespace Dravnel::Core
