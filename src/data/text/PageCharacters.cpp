#include "data/text/PageCharacters.h"

namespace Dravnel::Core
{

namespace
{

/// Rewrites the text when it holds a code point that is no character or, with `controls`,
/// a dropped control; returns how many were replaced or dropped. Almost every text holds
/// neither and is only read.
size_t Rewrite(wxString& text, bool controls)
{
    const auto changed = [controls](wxUint32 code)
    { return !PageCharacters::IsCharacter(code) || (controls && PageCharacters::IsDroppedControl(code)); };
    const wxStringCharType* chars = text.wx_str();
    const size_t length = text.length();
    size_t first = 0;
    while (first < length && !changed(static_cast<wxUint32>(chars[first])))
        ++first;
    if (first == length)
        return 0;
    wxString clean;
    clean.reserve(length);
    clean.append(text, 0, first);
    size_t count = 0;
    for (size_t at = first; at < length; ++at)
    {
        const auto code = static_cast<wxUint32>(chars[at]);
        if (!changed(code))
            clean += chars[at];
        else
        {
            ++count;
            if (!PageCharacters::IsCharacter(code))
                clean += wxUniChar(PageCharacters::Replacement);
        }
    }
    text.swap(clean);
    return count;
}

} // namespace

size_t PageCharacters::ReplaceNonCharacters(wxString& text) { return Rewrite(text, false); }

size_t PageCharacters::Clean(wxString& text) { return Rewrite(text, true); }

} // namespace Dravnel::Core
