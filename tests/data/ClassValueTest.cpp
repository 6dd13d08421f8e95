/*
 * Checks a value that can hold one of several types: how it turns into text, how text converts to
 * another type, and what a clone shares with its source. Month-and-year dates travel as one packed
 * number, year * 16 + month, and are checked in both directions. Small helper classes let the
 * tests see when a shared script is destroyed and whether an object was really copied. One test
 * switches the locale of the whole process and must switch it back for the tests after it.
 */
#include "data/ClassValue.h"

#include "data/parserscript/ParserScript.h"
#include "support/LogCapture.h"

#include <clocale>
#include <gtest/gtest.h>
#include <limits>

using namespace Dravnel::Core;

namespace
{

/// Counts destructions so that sharing of one script between clones can be checked.
class CountingScript : public ParserScript
{
public:
    // The counter belongs to the test and is held by reference, so it has to outlive the script.
    explicit CountingScript(int& destroyed) : m_destroyed(destroyed) {}
    ~CountingScript() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

// Clone gives a new object at another address, which lets a test tell a copied object from a
// shared one.
class CountingObject : public Clonable
{
public:
    Clonable* Clone() override { return new CountingObject(); }
};

} // namespace

// 2005 * 16 = 32080 is the year alone, and adding 3 gives 32083 for March. After a month, a
// two-digit year gets a century: "3/05" is 2005, "12/99" is 1999 and "7/30" is 1930. A number
// without a slash is taken as it stands, so "99" is the year 99, packed as 1584. Text after the
// year is ignored, and text without a number gives 0.
TEST(ClassValue, ShortDateTextBothWays)
{
    const struct
    {
        int packed;
        const char* text;
    } toText[] = {{0, ""}, {32080, "2005"}, {32083, "3/2005"}, {32092, "12/2005"}};
    for (const auto& c : toText)
        EXPECT_EQ(wxString(c.text), ClassValue::GetStringByShortDate(c.packed)) << c.packed;

    const struct
    {
        const char* text;
        int packed;
        int month;
        int year;
    } fromText[] = {
        {"3/05", 32083, 3, 2005}, {"12/99", 31996, 12, 1999},    {"7/30", 30887, 7, 1930},
        {"2005", 32080, 0, 2005}, {"99", 1584, 0, 99},           {"", 0, 0, 0},
        {"abc", 0, 0, 0},         {"3/2005xyz", 32083, 3, 2005},
    };
    for (const auto& c : fromText)
    {
        // Started at -1, a value no case expects, so an output that is left unset is noticed.
        int month = -1, year = -1;
        EXPECT_EQ(c.packed, ClassValue::GetShortDateByString(c.text, month, year)) << c.text;
        EXPECT_EQ(c.month, month) << c.text;
        EXPECT_EQ(c.year, year) << c.text;
    }
    // Text from a page may be anything: absurd numbers must not overflow or crash.
    ClassValue::GetShortDateByString("99999999999999999999999/99999999999999999999");
    // A slash with no digits on either side. The result is not checked, just that the call
    // returns.
    ClassValue::GetShortDateByString("/");
}

TEST(ClassValue, GetStringFormsAreLocaleFree)
{
    // German writes a decimal comma, so 0.5 would come out as "0,5" if the formatting followed the
    // locale.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const struct
    {
        ClassValue* value;
        const char* text;
    } cases[] = {
        {new ClassValue(42), "42"},
        {new ClassValue(-7), "-7"},
        {new ClassValue(4294967296L), "0"},
        {new ClassValue(2147483648L), "-2147483648"},
        {new ClassValue(2.0), "2"},
        {new ClassValue(0.5), "0.5"},
        {new ClassValue(3.14159), "3.14"},
        {new ClassValue(1e12), "1.000000e+12"},
        {new ClassValue(std::numeric_limits<double>::quiet_NaN()), "nan"},
        {new ClassValue(true), "true"},
        {new ClassValue(false), "false"},
        {new ClassValue(wxString("abc")), "abc"},
        {new ClassValue(wxDateTime(5, wxDateTime::Mar, 2021, 14, 7, 9)), "2021-03-05T14:07:09"},
        {new ClassValue(ClassValue::TYPE_NONE), ""},
        {new ClassValue(ClassValue::TYPE_IDS), ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(wxString(c.text), c.value->GetString()) << c.text;
        delete c.value;
    }
    ClassValue shortDate(ClassValue::TYPE_SHORTDATE);
    EXPECT_EQ("", shortDate.GetString());
    // The locale belongs to the whole process. The EXPECT checks above do not leave the test on
    // failure, so this line is reached and later tests start from "C".
    std::setlocale(LC_ALL, "C");
}

// On success the value takes the target type; on failure it keeps both its type and its text.
// Success does not mean the text was meaningful: "yes" and "true" convert to bool but give false,
// and empty text gives 0. As a long, 4294967296 fits but prints as "0", while 23 digits do not fit
// and fail.
TEST(ClassValue, TryConvertFromText)
{
    const struct
    {
        const char* text;
        ClassValue::ValueType target;
        bool ok;
        ClassValue::ValueType typeAfter;
        const char* stringAfter;
    } cases[] = {
        {"1", ClassValue::TYPE_BOOL, true, ClassValue::TYPE_BOOL, "true"},
        {"yes", ClassValue::TYPE_BOOL, true, ClassValue::TYPE_BOOL, "false"},
        {"true", ClassValue::TYPE_BOOL, true, ClassValue::TYPE_BOOL, "false"},
        {"", ClassValue::TYPE_INT, true, ClassValue::TYPE_INT, "0"},
        {"12a", ClassValue::TYPE_INT, false, ClassValue::TYPE_STRING, "12a"},
        {"-15", ClassValue::TYPE_INT, true, ClassValue::TYPE_INT, "-15"},
        {"32083", ClassValue::TYPE_SHORTDATE, true, ClassValue::TYPE_SHORTDATE, "3/2005"},
        {"4294967296", ClassValue::TYPE_LONG, true, ClassValue::TYPE_LONG, "0"},
        {"99999999999999999999999", ClassValue::TYPE_LONG, false, ClassValue::TYPE_STRING, "99999999999999999999999"},
        {"2.5", ClassValue::TYPE_DOUBLE, true, ClassValue::TYPE_DOUBLE, "2.5"},
        {"2,5", ClassValue::TYPE_DOUBLE, false, ClassValue::TYPE_STRING, "2,5"},
        {"", ClassValue::TYPE_DOUBLE, true, ClassValue::TYPE_DOUBLE, "0"},
        {"x", ClassValue::TYPE_STRING, true, ClassValue::TYPE_STRING, "x"},
        {"x", ClassValue::TYPE_DATETIME, false, ClassValue::TYPE_STRING, "x"},
        {"1", ClassValue::TYPE_PARSERSCRIPT, false, ClassValue::TYPE_STRING, "1"},
    };
    for (const auto& c : cases)
    {
        // A character pointer converts to bool more readily than to wxString, so the text is
        // wrapped explicitly.
        ClassValue value{wxString(c.text)};
        EXPECT_EQ(c.ok, value.TryConvert(c.target)) << c.text << " to " << c.target;
        EXPECT_EQ(c.typeAfter, value.GetType()) << c.text;
        EXPECT_EQ(wxString(c.stringAfter), value.GetString()) << c.text;
    }
    // A value that does not hold text is refused, even for the step from int to long.
    ClassValue number(5);
    EXPECT_FALSE(number.TryConvert(ClassValue::TYPE_LONG));
}

TEST(ClassValue, CurrenciesAndCaseSensitiveIsoCodes)
{
    Dravnel::Test::LogCapture log;
    EXPECT_EQ(800, ClassValue::GetCurrency("USD"));
    EXPECT_EQ(801, ClassValue::GetCurrency("EUR"));
    EXPECT_EQ(802, ClassValue::GetCurrency("RUB"));
    // Checked before the unknown code is tried, so the one message counted below must come from
    // "usd".
    EXPECT_TRUE(log.Texts().empty());
    // The lookup is case-sensitive. An unknown code falls back to 800 and logs a message, while an
    // unknown number below gives empty text.
    EXPECT_EQ(800, ClassValue::GetCurrency("usd"));
    ASSERT_EQ(1u, log.Texts().size());
    EXPECT_EQ("Invalid value of currency:'usd' we well be use USD!", log.Texts()[0]);

    EXPECT_EQ("EUR", ClassValue::GetISOCurrency(801));
    EXPECT_EQ("", ClassValue::GetISOCurrency(803));
    EXPECT_EQ(wxString::FromUTF8("\xE2\x82\xAC"), ClassValue::GetCurrency(801));
    EXPECT_EQ("p.", ClassValue::GetCurrency(802));
    EXPECT_EQ("$", ClassValue::GetCurrency(800));
    EXPECT_EQ("", ClassValue::GetCurrency(0));
}

// A page handed on as a value is taken over, not copied.
TEST(ClassValue, TakingTextLeavesTheSourceEmpty)
{
    wxString page = wxString::FromUTF8("<p>\xd0\x90</p>");
    const std::unique_ptr<ClassValue> value(ClassValue::TakingText(page));
    EXPECT_EQ(ClassValue::TYPE_STRING, value->GetType());
    // Compared with freshly built text, since the source has been emptied by now.
    EXPECT_EQ(wxString::FromUTF8("<p>\xd0\x90</p>"), value->GetText());
    EXPECT_TRUE(page.empty());
}

TEST(ClassValue, ClonesShareTheScriptAndCopyTheRest)
{
    // The script must survive the first deletion and go with the second, whichever of the two
    // values is deleted first.
    for (bool sourceFirst : {true, false})
    {
        int destroyed = 0;
        auto* source = new ClassValue(static_cast<ParserScript*>(new CountingScript(destroyed)));
        ClassValue* copy = source->Clone();
        EXPECT_EQ(source->GetParserScript(), copy->GetParserScript());
        delete (sourceFirst ? source : copy);
        EXPECT_EQ(0, destroyed);
        delete (sourceFirst ? copy : source);
        EXPECT_EQ(1, destroyed);
    }

    ClassValue ids(ClassValue::TYPE_IDS);
    // The value takes over the array and the object, so the test does not free them. The clone
    // must have its own of each, or both values would free the same ones.
    ids.SetIds(new ArraySortedSizeT(CompareIds));
    ids.GetIds()->Add(5);
    ids.SetObject(new CountingObject());
    std::unique_ptr<ClassValue> copy(ids.Clone());
    ASSERT_NE(nullptr, copy->GetIds());
    EXPECT_NE(ids.GetIds(), copy->GetIds());
    EXPECT_EQ(1u, copy->GetIds()->GetCount());
    ASSERT_NE(nullptr, copy->GetObject());
    EXPECT_NE(ids.GetObject(), copy->GetObject());
}

TEST(ClassValue, VariantsAndSetValue)
{
    // A short date becomes a long, the packed number, and so does an int. A value of the object
    // type has no matching variant and gives a null one.
    EXPECT_EQ("long", ClassValue(ClassValue::TYPE_SHORTDATE).GetVariant().GetType());
    EXPECT_EQ(7L, ClassValue(7).GetVariant().GetLong());
    EXPECT_EQ("double", ClassValue(1.5).GetVariant().GetType());
    EXPECT_TRUE(ClassValue(ClassValue::TYPE_OBJECT).GetVariant().IsNull());

    ClassValue target(wxString("old"));
    ClassValue source(12.5);
    // The type is taken over along with the content, so text becomes a double. The source is a
    // local object and stays with the test.
    target.SetValue(&source);
    EXPECT_EQ(ClassValue::TYPE_DOUBLE, target.GetType());
    EXPECT_EQ(12.5, target.GetDouble());
}
