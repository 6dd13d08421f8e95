// The entity decoding of page texts.

#include "commands/Utils.h"

#include <gtest/gtest.h>

namespace
{

using Dravnel::Core::DecodeHtmlEntities;

TEST(HtmlEntities, EntitiesOfNoCharacterGiveReplacementsAndControlsGo)
{
    struct Case
    {
        const char* page;
        const char* text;
    };
    const Case cases[] = {
        {"Service &amp; Pickerl &#252; &#x20AC;", "Service & Pickerl \xc3\xbc \xe2\x82\xac"},
        {"&#x10FFFF;", "\xf4\x8f\xbf\xbf"},
        // Above U+10FFFF, and a number past any range.
        {"a&#x110000;b", "a\xef\xbf\xbd"
                         "b"},
        {"a&#99999999999999999999;b", "a\xef\xbf\xbd"
                                      "b"},
        {"&#4294967295;", "\xef\xbf\xbd"},
        // Surrogates, hexadecimal and decimal.
        {"&#xD800;&#xdfff;&#55296;", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        // Controls, as entities and as they are; tab and line breaks stay.
        {"Tver&#7;&#x1B;]0;x&#7;", "Tver]0;x"},
        {"a\x07\x1b"
         "b",
         "ab"},
        {"a&#9;b&#10;c\r\nd", "a\tb\nc\r\nd"},
        // A reference to code point 0 was stored as the text "&#0;".
        {"a&#0;b&#x00;c&#X0;d&#0000;e&#0", "abcde"},
        {"&#0;&amp;&#0;&#252;&#0;", "&\xc3\xbc"},
        // Written out, or no number: the text as it is.
        {"&amp;#0; &#0x; &#; &#x;", "&#0; &#0x; &#; &#x;"},
        // C1 controls and bidirectional overrides, as entities and as they are.
        {"Tver&#x9B;2J &#x202E;5 &#8238;1\xc2\x9b\xe2\x80\xae", "Tver2J 5 1"},
    };
    for (const Case& c : cases)
    {
        const wxString decoded = DecodeHtmlEntities(wxString::FromUTF8(c.page));
        EXPECT_EQ(wxString::FromUTF8(c.text), decoded) << c.page;
        EXPECT_EQ(c.text, decoded.utf8_string()) << c.page;
    }
}

} // namespace
