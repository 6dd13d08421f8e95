#include "data/parserscript/OffsetRegEx.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/regex.h>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;

namespace
{

using Matches = std::vector<std::pair<size_t, size_t>>;

// The matches found by searching each rest of the text as a copy of its own through
// wxRegEx, the way the commands walked before: what the walk in place must reproduce.
Matches WalkCopies(const wxRegEx& regex, const wxString& text)
{
    Matches found;
    wxString rest = text;
    size_t consumed = 0;
    size_t start = 0;
    size_t length = 0;
    while (!rest.empty() && regex.Matches(rest) && regex.GetMatch(&start, &length))
    {
        found.emplace_back(consumed + start, length);
        if (length == 0)
            break;
        rest.erase(0, start + length);
        consumed += start + length;
    }
    return found;
}

Matches WalkInPlace(const OffsetRegEx& regex, const wxString& text)
{
    Matches found;
    OffsetRegEx::Search search(regex, text);
    size_t offset = 0;
    size_t start = 0;
    size_t length = 0;
    while (offset < text.length() && search.Find(offset, &start, &length))
    {
        found.emplace_back(offset + start, length);
        if (length == 0)
            break;
        offset += start + length;
    }
    return found;
}

} // namespace

// Every pattern against every text: the in-place walk finds the same matches as wxRegEx on
// copies, including anchors, word boundaries, lookbehinds and line breaks at the start of
// each rest, Tcl escapes and the "***" directors that wxRegEx rewrites, and case folding
// beyond ASCII.
TEST(OffsetRegEx, FindsWhatWxRegExFindsOnCopiesOfEachRest)
{
    const std::vector<std::string> patterns = {
        "a+b",    "^a",       "a$",         "^",         "$",       "z*",      "\\ma",    "a\\M",
        "\\ya",   "\\Ya",     "\\m\\w+\\M", "(?<=a)b",   "(?<!a)b", "\\Aa",    "a\\Z",    "\\bx",
        "\\Bx",   "[[:<:]]x", "***=a.b",    "***:\\ma",  "\\\\m",   ".",       ".*?</p>", "<div class=\"offer\"",
        "\\d{4}", "\\s+",     "[^\"]+\"",   "\xd0\xb0+", "\\u0041", "(a)(b)?", "\\n^b"};
    const std::vector<std::string> texts = {"xaab yab", "aaa", "ab\nab\n", "a.b a.b axb", "xx x\\mx", "bab cab",
                                            "<p>1</p><p>2</p>", "1234 56789", "  a  \n b ",
                                            "<div class=\"offer\">1<DIV CLASS=\"OFFER\">2",
                                            "\xd0\x90\xd0\xb0 \xd0\xb0\xd0\x90", "AaA", "a\nb\nb", "",
                                            // Past the first calls' windows of start positions.
                                            std::string(5000, 'x') + "aab\n" + std::string(3000, 'y') + "\nab",
                                            std::string(2000, ' ') + "<p>1</p>" + std::string(9000, 'a') + "b"};
    for (const std::string& pattern : patterns)
    {
        const wxString source = wxString::FromUTF8(pattern);
        const wxRegEx reference(source, wxRE_ADVANCED | wxRE_ICASE);
        OffsetRegEx offset;
        ASSERT_TRUE(reference.IsValid()) << pattern;
        ASSERT_TRUE(offset.Compile(source)) << pattern;
        for (const std::string& text : texts)
        {
            const wxString subject = wxString::FromUTF8(text);
            EXPECT_EQ(WalkCopies(reference, subject), WalkInPlace(offset, subject))
                << "pattern " << pattern << " over '" << text << "'";
        }
    }
}

TEST(OffsetRegEx, RewritesTclEscapesLikeWxRegEx)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\\mb\\Mc\\yd\\Ye", "a[[:<:]]b[[:>:]]c\\bd\\Be"},
        {"\\\\m", "\\\\m"},
        {"\\\\\\m", "\\\\[[:<:]]"},
        {"***=a\\m.", "\\Qa\\m."},
        {"***:a\\m", "a[[:<:]]"},
        {"x***=y", "x***=y"},
        {"a\\", "a\\"},
        {"\\d\\s[\\w]", "\\d\\s[\\w]"},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(expected, OffsetRegEx::ToPcrePattern(wxString::FromUTF8(pattern)).utf8_string()) << pattern;
}

TEST(OffsetRegEx, PatternsWxRegExRejectsAreRejected)
{
    for (const char* pattern : {"((", "a\\", "[[.hyphen.]]", "[\\m]", "x***=y"})
    {
        LogCapture log;
        const wxRegEx reference(pattern, wxRE_ADVANCED | wxRE_ICASE);
        OffsetRegEx offset;
        EXPECT_EQ(reference.IsValid(), offset.Compile(pattern)) << pattern;
        EXPECT_FALSE(offset.IsValid()) << pattern;
        EXPECT_TRUE(log.Contains(pattern)) << pattern;
    }
}

// A wxString may hold a lone surrogate; the engine refuses such a text and the search
// reports it instead of matching.
TEST(OffsetRegEx, InvalidCharacterInTheTextIsLoggedAndMatchesNothing)
{
    OffsetRegEx regex;
    ASSERT_TRUE(regex.Compile("b"));
    wxString text;
    text += wxUniChar(0xD800);
    text += "b";
    LogCapture log;
    OffsetRegEx::Search search(regex, text);
    size_t start = 0;
    size_t length = 0;
    EXPECT_FALSE(search.Find(0, &start, &length));
    EXPECT_TRUE(log.Contains("Failed to find match"));
}
