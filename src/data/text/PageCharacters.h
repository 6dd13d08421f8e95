#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The characters that a text taken from a web page may keep.
///
/// A page's numeric entities can name code points that are no characters: above U+10FFFF,
/// or the surrogates U+D800 to U+DFFF, which only exist as halves of UTF-16 pairs. Neither
/// has a UTF-8 form: a text holding one cannot be stored, and a batch of statements holding
/// it fails whole, or it is stored as bytes other readers of the database refuse. Control
/// characters (BEL, ESC and the other C0 codes, and the C1 codes U+0080 to U+009F, among
/// them CSI and OSC as an ISO-8859-1 page gives them) carry nothing a reader sees, yet drive
/// a terminal that prints a stored text. The bidirectional embeddings, overrides and isolates
/// (U+202A to U+202E, U+2066 to U+2069) show an address or a phone number in another order
/// than it is stored and searched.
///
/// Static operations only; any thread may call them.
class PageCharacters
{
public:
    /// What replaces a code point that is no character.
    static constexpr wxUint32 Replacement = 0xFFFD;

    PageCharacters() = delete;

    /// Whether the code point is a character: at most U+10FFFF and no surrogate.
    static bool IsCharacter(wxUint32 code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }
    /// Whether a page text drops the code point: a C0 control other than tab, line feed and
    /// carriage return, a C1 control, or a bidirectional embedding, override or isolate.
    static bool IsDroppedControl(wxUint32 code)
    {
        return (code < 0x20 && code != '\t' && code != '\n' && code != '\r') || (code >= 0x80 && code <= 0x9F) ||
               (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    }

    /// Replaces each code point that is no character by U+FFFD; returns how many were.
    static size_t ReplaceNonCharacters(wxString& text);
    /// Replaces as `ReplaceNonCharacters` and drops the controls of `IsDroppedControl`;
    /// returns how many code points were replaced or dropped.
    static size_t Clean(wxString& text);
};

} // namespace Dravnel::Core
