/*
 * Checks that EscapeHtml replaces the angle brackets, the ampersand and both quotes and leaves
 * other text alone. Text that is already escaped gets escaped again.
 */
#include "data/EscapeHtml.h"

#include <gtest/gtest.h>

using Dravnel::Core::EscapeHtml;

namespace
{

TEST(EscapeHtmlTest, MarkupCharactersBecomeReferences)
{
    const struct
    {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"Golf 1.6 TDI", "Golf 1.6 TDI"},
        {"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
        {"A & B", "A &amp; B"},
        {"M\xC3\xBCller \xE2\x82\xAC", "M\xC3\xBCller \xE2\x82\xAC"},
        {"&amp;", "&amp;amp;"},
        {"'quoted' \"twice\"", "&#39;quoted&#39; &quot;twice&quot;"},
        {"<GOOGLEMAP CONTACT_ID=1 HREF='http://127.0.0.1/x'>",
         "&lt;GOOGLEMAP CONTACT_ID=1 HREF=&#39;http://127.0.0.1/x&#39;&gt;"},
    };
    // Both sides are decoded as UTF-8, so the umlaut and euro sign do not depend on the locale.
    for (const auto& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.escaped), EscapeHtml(wxString::FromUTF8(c.text))) << c.text;
}

} // namespace
