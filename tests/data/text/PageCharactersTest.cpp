#include "data/text/PageCharacters.h"

#include <gtest/gtest.h>
#include <string>

using Dravnel::Core::PageCharacters;

namespace
{

/// A text of the given code points, taken as they are (the toolkit's text holds any 32-bit
/// value, as a page's entities can make it).
wxString Codes(std::initializer_list<wxUint32> codes)
{
    wxString text;
    for (const wxUint32 code : codes)
        text += static_cast<wxStringCharType>(code);
    return text;
}

TEST(PageCharacters, CodePointsWithoutAUtf8FormBecomeReplacementsAndControlsGo)
{
    struct Case
    {
        const char* name;
        wxString text;
        wxString replaced; // by ReplaceNonCharacters
        wxString clean;    // by Clean
        size_t cleaned;
    };
    const wxString fffd(wxUniChar(0xFFFD));
    const Case cases[] = {
        {"plain", "Tver, Lenina 5", "Tver, Lenina 5", "Tver, Lenina 5", 0},
        {"tab and line breaks stay", "a\tb\r\nc", "a\tb\r\nc", "a\tb\r\nc", 0},
        {"a terminal's title sequence", "\x07Mira \x1b]0;x\x07", "\x07Mira \x1b]0;x\x07", "Mira ]0;x", 3},
        {"NUL, form feed and unit separator", Codes({'a', 0, 'b', 0x0C, 0x1F, 'c'}),
         Codes({'a', 0, 'b', 0x0C, 0x1F, 'c'}), "abc", 3},
        {"above the last code point", Codes({'a', 0x110000, 'b', 0xFFFFFFFF}), "a" + fffd + "b" + fffd,
         "a" + fffd + "b" + fffd, 2},
        {"surrogates", Codes({0xD800, 0xDBFF, 0xDC00, 0xDFFF}), fffd + fffd + fffd + fffd, fffd + fffd + fffd + fffd,
         4},
        {"the last character, private use and U+FFFD itself stay", Codes({0x10FFFF, 0xE000, 0xFFFD, 0xD7FF}),
         Codes({0x10FFFF, 0xE000, 0xFFFD, 0xD7FF}), Codes({0x10FFFF, 0xE000, 0xFFFD, 0xD7FF}), 0},
        // An ISO-8859-1 page's CSI and OSC were stored in addresses and the full-text index,
        // and so were the bidirectional overrides that turn an address around on screen.
        {"the C1 controls go as the C0 ones do", Codes({'a', 0x80, 0x85, 0x9B, 'b', 0x9D, 0x9F}),
         Codes({'a', 0x80, 0x85, 0x9B, 'b', 0x9D, 0x9F}), "ab", 5},
        {"bidirectional embeddings, overrides and isolates go",
         Codes({'1', 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, '2', 0x2066, 0x2067, 0x2068, 0x2069}),
         Codes({'1', 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, '2', 0x2066, 0x2067, 0x2068, 0x2069}), "12", 9},
        {"DEL, the marks beside them and Latin-1 letters stay",
         Codes({0x7F, 0xA0, 0xE9, 0x200E, 0x200F, 0x2029, 0x2065, 0x206A}),
         Codes({0x7F, 0xA0, 0xE9, 0x200E, 0x200F, 0x2029, 0x2065, 0x206A}),
         Codes({0x7F, 0xA0, 0xE9, 0x200E, 0x200F, 0x2029, 0x2065, 0x206A}), 0},
    };
    for (const Case& c : cases)
    {
        wxString replaced = c.text;
        PageCharacters::ReplaceNonCharacters(replaced);
        EXPECT_EQ(c.replaced, replaced) << c.name;
        wxString clean = c.text;
        EXPECT_EQ(c.cleaned, PageCharacters::Clean(clean)) << c.name;
        EXPECT_EQ(c.clean, clean) << c.name;
        // What is left always has a UTF-8 form.
        EXPECT_FALSE(clean.utf8_string().empty() && !clean.empty()) << c.name;
    }
}

} // namespace
