#include "data/text/TypedFigure.h"

#include "../PinnedLocale.h"

#include <gtest/gtest.h>
#include <string>
#include <wx/numformatter.h>

namespace Dravnel::Test
{

namespace
{

/// A text typed into a figure box, the marks of the locale it is read in, and what it reads
/// as (empty digits: no figure).
struct TypedCase
{
    const char* text;
    wxUniChar decimalMark;
    wxUniChar groupMark;
    const char* digits;
};

const wxUniChar None = 0;

// A bound was read in C notation only: "30.000" (thirty thousand, as German users write it)
// became 30, and "30 000", "30,000" and a no-break-space grouping gave no bound at all.
const TypedCase g_cases[] = {
    {"30000", '.', ',', "30000"},
    {"30.000", ',', '.', "30000"},
    {"30.000", '.', None, "30000"},
    {"30.000", '.', ',', "30000"},
    {"30,000", '.', ',', "30000"},
    {"30,000", ',', '.', "30000"},
    {"30 000", '.', None, "30000"},
    {"30\xC2\xA0"
     "000",
     ',', '.', "30000"},
    {"30\xE2\x80\x89"
     "000",
     '.', ',', "30000"},
    {"30\xE2\x80\xAF"
     "000",
     ',', 0x202F, "30000"},
    {"30'000", '.', '\'', "30000"},
    {"30\xE2\x80\x99"
     "000",
     '.', ',', "30000"},
    {"1.234.567", ',', '.', "1234567"},
    {"1,234,567", '.', ',', "1234567"},
    {"1 234 567", ',', 0xA0, "1234567"},
    {"1.234,5", ',', '.', "1234.5"},
    {"1,234.5", '.', ',', "1234.5"},
    {"1.234,567", ',', '.', "1234.567"},
    {"1 234,50", ',', 0xA0, "1234.5"},
    {"12,5", ',', '.', "12.5"},
    {"12.5", ',', '.', "12.5"},
    {"12.5", '.', None, "12.5"},
    {"12,5", '.', ',', "12.5"},
    {"0,75", ',', '.', "0.75"},
    {"  120000  ", '.', None, "120000"},
    {"\xC2\xA0"
     "120 000\xC2\xA0",
     ',', 0xA0, "120000"},
    {"007", '.', None, "7"},
    {"-5", '.', None, "-5"},
    {"+5", '.', None, "5"},
    {"-0", '.', None, "0"},
    {"3,50", '.', ',', "3.5"},
    {"100.00", '.', ',', "100"},
    {"1\xD9\xAB"
     "5",
     0x066B, 0x066C, "1.5"},
    // No figure: a unit, a letter, a group of another length, two marks in a row, a mark at
    // an end, a second decimal mark, digits beyond what a double holds exactly.
    {"20k", '.', None, ""},
    {"abc", '.', None, ""},
    {"30 000 km", '.', None, ""},
    {"1e5", '.', None, ""},
    {"0x10", '.', None, ""},
    {"12,34,567", '.', ',', ""},
    {"1 23", '.', None, ""},
    {"1234 567", '.', None, ""},
    {"30..000", ',', '.', ""},
    {"30.", '.', None, ""},
    {".5", '.', None, ""},
    {"1.2.3", '.', None, ""},
    {"1,5,5", ',', '.', ""},
    {"1.234,5.6", ',', '.', ""},
    {"--5", '.', None, ""},
    {"- 5", '.', None, ""},
    {"1234567890123456", '.', None, ""},
};

class TypedFigureTest : public testing::TestWithParam<TypedCase>
{
};

TEST_P(TypedFigureTest, ReadsWhatTheUserMeant)
{
    const TypedCase& c = GetParam();
    const Core::TypedFigure figure = Core::TypedFigure::Read(wxString::FromUTF8(c.text), c.decimalMark, c.groupMark);
    const std::string expected = c.digits;
    EXPECT_EQ(!expected.empty(), figure.IsFigure()) << c.text;
    EXPECT_FALSE(figure.IsEmpty()) << c.text;
    EXPECT_EQ(expected, figure.GetDigits().utf8_string()) << c.text;
    if (!expected.empty())
        EXPECT_DOUBLE_EQ(std::stod(expected), figure.GetValue()) << c.text;
    else
        EXPECT_EQ(0.0, figure.GetValue()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, TypedFigureTest, testing::ValuesIn(g_cases));

TEST(TypedFigureBlankTest, NothingButBlanksIsEmptyAndNoFigure)
{
    for (const char* text : {"", " ", "\xC2\xA0\t\xE2\x80\xAF"})
    {
        const Core::TypedFigure figure = Core::TypedFigure::Read(wxString::FromUTF8(text), '.', ',');
        EXPECT_TRUE(figure.IsEmpty()) << text;
        EXPECT_FALSE(figure.IsFigure()) << text;
        EXPECT_TRUE(figure.GetDigits().empty()) << text;
    }
}

// The program's interface language sets the locale whose marks a figure is read with.
TEST(TypedFigureLocaleTest, ReadsWithTheMarksOfTheProgramsLocale)
{
    {
        PinnedLocale german(wxLANGUAGE_GERMAN);
        EXPECT_EQ("30000", Core::TypedFigure::Read("30.000").GetDigits().utf8_string());
        EXPECT_EQ("1234.5", Core::TypedFigure::Read("1.234,5").GetDigits().utf8_string());
        EXPECT_EQ("0.5", Core::TypedFigure::Read("0,5").GetDigits().utf8_string());
    }
    {
        PinnedLocale russian(wxLANGUAGE_RUSSIAN);
        wxChar group = 0;
        if (wxNumberFormatter::GetThousandsSeparatorIfUsed(&group))
        {
            EXPECT_EQ("1234567",
                      Core::TypedFigure::Read(wxString::Format("1%c234%c567", group, group)).GetDigits().utf8_string());
        }
        EXPECT_EQ("12.5", Core::TypedFigure::Read("12,5").GetDigits().utf8_string());
    }
}

} // namespace

} // namespace Dravnel::Test
