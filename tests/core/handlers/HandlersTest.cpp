/*
 * Checks the low-level readers that take site definition text apart: elements between tags, fields
 * ended by "\v", and typed values made of a type field and a value field. The element and field
 * readers move the caller's pointer past what they read, so calls must follow the order of the
 * text; GetValue reports the bytes it used instead. An absent element leaves the pointer alone,
 * and a bad number gives zero, a limit or a fallback. A typed value that cannot be read gives null
 * and logged messages. The caller owns the values returned.
 */
#include "core/handlers/Handlers.h"

#include "SiteTextFixture.h"
#include "data/ArraySizeT.h"
#include "data/parserscript/ParserScript.h"
#include "support/LogCapture.h"

#include <climits>
#include <clocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;
using Dravnel::Test::SiteTextFixture;

namespace
{

// Keeps the array's own order, so the tests see the sorting and any duplicates as they are stored.
std::vector<size_t> ToVector(const ArraySortedSizeT& ids) { return std::vector<size_t>(ids.begin(), ids.end()); }

} // namespace

TEST(HandlersElement, FoundOnlyExactlyAtThePosition)
{
    // A match needs the whole tag at the very first byte. The search for the closing tag knows no
    // nesting: in "<a><a>x</a></a>" the content is "<a>x" and "</a>" is left over.
    const struct
    {
        const char* what;
        const char* name;
        const char* text;
        const char* content; // null: absent
        const char* after;   // the rest of the text after the closing tag
    } cases[] = {
        {"plain element", "pg", "<pg>a\vb\v</pg><pg>", "a\vb\v", "<pg>"},
        {"empty element", "ers", "<ers></ers>x", "", "x"},
        {"a longer name is not the element", "pg", "<pgs><pg>x</pg></pgs>", nullptr, nullptr},
        {"a longer name is not the element either", "p", "<pgs>x</pgs>", nullptr, nullptr},
        {"a shorter name is not the element", "pgs", "<pg>x</pg>", nullptr, nullptr},
        {"nothing may come first", "pg", " <pg>x</pg>", nullptr, nullptr},
        {"missing closing tag", "pg", "<pg>x</pgs>", nullptr, nullptr},
        {"opening tag cut short", "pg", "<pg", nullptr, nullptr},
        {"the content ends at the first closing tag", "a", "<a><a>x</a></a>", "<a>x", "</a>"},
        {"the closing tag is searched through the rest of the text", "ns", "<ns>1\v</cmd></ns>", "1\v</cmd>", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const char* position = c.text;
        // A length that no element can have, so an untouched value can be told from a length of
        // zero.
        int length = -7;
        const char* content = Handlers::GetTextFromTAGStepByStep(c.name, &position, length);
        if (!c.content)
        {
            EXPECT_EQ(nullptr, content);
            EXPECT_EQ(c.text, position);
            EXPECT_EQ(-7, length);
            continue;
        }
        ASSERT_NE(nullptr, content);
        // The content is followed by its closing tag, not by a zero byte, so it can only be used
        // together with its length.
        EXPECT_EQ(c.content, std::string(content, length));
        EXPECT_STREQ(c.after, position);
    }
}

// Differs from an absent element in one point: the length is set to 0 instead of being left alone.
// A null text is treated like an empty one.
TEST(HandlersElement, EndOfTextIsAbsentWithLengthZero)
{
    const char* end = "";
    const char* none = nullptr;
    for (const char* start : {end, none})
    {
        const char* position = start;
        int length = 5;
        EXPECT_EQ(nullptr, Handlers::GetTextFromTAGStepByStep("pg", &position, length));
        EXPECT_EQ(0, length);
        // Compares the addresses, not the characters, so it also holds for the null pointer.
        EXPECT_EQ(start, position);
    }
}

// This overload takes the tag with its brackets and its length, and returns the place just after
// it without moving a pointer.
TEST(HandlersElement, PlainOpeningTagTest)
{
    const char* text = "<ps><p>";
    // Four bytes further is the "<" of "<p>".
    EXPECT_EQ(text + 4, Handlers::GetTextFromTAGStepByStep("<ps>", 4, text));
    EXPECT_EQ(nullptr, Handlers::GetTextFromTAGStepByStep("<p>", 3, text));
    // The text is shorter than the tag, so the comparison has to stop at the zero byte.
    EXPECT_EQ(nullptr, Handlers::GetTextFromTAGStepByStep("<ps>", 4, "<ps"));
    EXPECT_EQ(nullptr, Handlers::GetTextFromTAGStepByStep("<ps>", 4, ""));
    EXPECT_EQ(nullptr, Handlers::GetTextFromTAGStepByStep("<ps>", 4, nullptr));
}

TEST(HandlersField, KindsOfField)
{
    // None of the fields below holds this number, so getting it back shows that the field was
    // refused and not read as some value.
    const double fallback = -1.5;
    const struct
    {
        const char* field;
        // Takes digits from the first byte on, so a blank or a sign gives 0 and "2.75" gives 2. A
        // number that is too large gives UINT64_MAX.
        uint64_t unsignedNumber;
        // Accepts leading blanks and a sign, and stops at the first character that does not fit.
        // Values out of range become INT_MIN or INT_MAX.
        int number;
        // True for the field "1" alone; "10" and "11" begin with the same digit but are false.
        bool flag;
        // The point is the decimal mark, so "2,75" stops at the comma and gives 2. An empty field,
        // text, "nan", "inf" and the overflowing "1e999" give the fallback.
        double decimal;
    } cases[] = {
        {"", 0, 0, false, fallback},
        {"1", 1, 1, true, 1.0},
        {"10", 10, 10, false, 10.0},
        {"11", 11, 11, false, 11.0},
        {"0", 0, 0, false, 0.0},
        {" 42x", 0, 42, false, 42.0},
        {"42x", 42, 42, false, 42.0},
        {"-5", 0, -5, false, -5.0},
        {"+7", 0, 7, false, 7.0},
        {"abc", 0, 0, false, fallback},
        {"2.75", 2, 2, false, 2.75},
        {"2,75", 2, 2, false, 2.0},
        {"1e3", 1, 1, false, 1000.0},
        {"18446744073709551615", UINT64_MAX, INT_MAX, false, 18446744073709551615.0},
        {"99999999999999999999999", UINT64_MAX, INT_MAX, false, 1e23},
        {"-99999999999", 0, INT_MIN, false, -99999999999.0},
        {"nan", 0, 0, false, fallback},
        {"inf", 0, 0, false, fallback},
        {"1e999", 1, 1, false, fallback},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field);
        // The second field shows that a read goes on to just after the separator even when the
        // number ended earlier, as in "42x".
        const std::string text = std::string(c.field) + "\vnext";
        const char* position = text.c_str();
        EXPECT_EQ(c.unsignedNumber, Handlers::ReadUnsigned(&position));
        EXPECT_STREQ("next", position);
        // Each read moves the pointer, so it is put back before the same field is read in another
        // way.
        position = text.c_str();
        EXPECT_EQ(c.number, Handlers::ReadNumber(&position));
        position = text.c_str();
        EXPECT_EQ(c.flag, Handlers::ReadFlag(&position));
        position = text.c_str();
        EXPECT_DOUBLE_EQ(c.decimal, Handlers::ReadDecimal(&position, fallback));
        EXPECT_STREQ("next", position);
    }
}

TEST(HandlersField, Texts)
{
    Handlers reader;
    // The literal is split before the "e" because that letter is a hex digit and would be taken
    // into the escape \x9f. The fields are a word with a two-byte letter, an empty one, the single
    // byte ff and "plain".
    const char* text = "Stra\xc3\x9f"
                       "e\v\v\xff\vplain\v";
    const char* position = text;
    EXPECT_EQ(wxString::FromUTF8("Stra\xc3\x9f"
                                 "e"),
              reader.ReadText(&position));
    EXPECT_EQ("", reader.ReadText(&position));
    EXPECT_EQ("", reader.ReadText(&position)) << "a field that is not UTF-8 is the empty text";
    // Reading "plain" here also shows that the field with the bad byte was stepped over.
    EXPECT_EQ("plain", Handlers::ReadNarrowText(&position));
    EXPECT_STREQ("", position);
}

// A text cut inside a field: the field ends at the zero byte and reading stays there.
TEST(HandlersField, TruncatedFieldStopsAtTheEndOfTheText)
{
    const char* text = "12\v34";
    const char* position = text;
    EXPECT_EQ(12u, Handlers::ReadUnsigned(&position));
    EXPECT_EQ(34u, Handlers::ReadUnsigned(&position));
    EXPECT_EQ(text + 5, position);
    // A read at the end gives 0 and does not move, so a caller that expects more fields than there
    // are cannot run past the text.
    EXPECT_EQ(0u, Handlers::ReadUnsigned(&position));
    EXPECT_EQ(text + 5, position);
    // Two characters are left at text + 3, so four steps stop at the zero byte at text + 5, while
    // one step reaches text + 4.
    EXPECT_EQ(text + 5, Handlers::StepOver(text + 3, 4));
    EXPECT_EQ(text + 4, Handlers::StepOver(text + 3, 1));
}

TEST(HandlersValue, TypedValues)
{
    // Each text is a type number and a value, both ended by "\v": "3\v2.75\v" is type 3 with the
    // value 2.75. Numbers without a type of their own, such as 0, 6, 12 or -3, fall back to a
    // string and are not rejected.
    const struct
    {
        const char* what;
        const char* text;
        // Asks for string values in upper case, so "abc" is expected as "ABC".
        bool upperCase;
        ClassValue::ValueType type;
        wxVariant expected; // null: not compared
    } cases[] = {
        {"string for a parameter value", "4\vabc\v", true, ClassValue::TYPE_STRING, wxVariant("ABC")},
        {"string for a named value", "4\vabc\v", false, ClassValue::TYPE_STRING, wxVariant("abc")},
        {"type 12 reads as a string", "12\vx\v", false, ClassValue::TYPE_STRING, wxVariant("x")},
        {"type 0 reads as a string", "0\vx\v", false, ClassValue::TYPE_STRING, wxVariant("x")},
        {"type 6 reads as a string", "6\vx\v", false, ClassValue::TYPE_STRING, wxVariant("x")},
        {"a negative type reads as a string", "-3\vx\v", false, ClassValue::TYPE_STRING, wxVariant("x")},
        {"a huge type reads as a string", "99999999999\vx\v", false, ClassValue::TYPE_STRING, wxVariant("x")},
        {"an empty type field reads as a string", "\vx\v", false, ClassValue::TYPE_STRING, wxVariant("x")},
        {"integer as atoi", "1\v -12abc\v", false, ClassValue::TYPE_INT, wxVariant(-12L)},
        {"empty integer", "1\v\v", false, ClassValue::TYPE_INT, wxVariant(0L)},
        {"huge integer saturates", "1\v99999999999\v", false, ClassValue::TYPE_INT, wxVariant(long(INT_MAX))},
        {"long", "2\v-9000000000\v", false, ClassValue::TYPE_LONG, wxVariant(-9000000000L)},
        {"double", "3\v2.75\v", false, ClassValue::TYPE_DOUBLE, wxVariant(2.75)},
        {"double that is not a number", "3\vabc\v", false, ClassValue::TYPE_DOUBLE, wxVariant(0.0)},
        {"bool 1", "5\v1\v", false, ClassValue::TYPE_BOOL, wxVariant(true)},
        {"bool 10", "5\v10\v", false, ClassValue::TYPE_BOOL, wxVariant(false)},
        {"bool empty", "5\v\v", false, ClassValue::TYPE_BOOL, wxVariant(false)},
        {"month/year date", "8\v32371\v", false, ClassValue::TYPE_SHORTDATE, wxVariant(32371L)},
    };
    Handlers reader;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        int length = 0;
        std::unique_ptr<ClassValue> value(reader.GetValue(c.text, length, c.upperCase));
        ASSERT_NE(nullptr, value);
        // The count covers both fields and both separators, 5 for "5\v10\v", so a caller can add
        // it to its pointer to reach the next item.
        EXPECT_EQ(static_cast<int>(strlen(c.text)), length);
        EXPECT_EQ(c.type, value->GetType());
        EXPECT_EQ(c.expected, value->GetVariant());
    }
}

// Upper case follows the process's character locale, as the matching of extracted text
// against values does; the program runs in the user's UTF-8 locale.
TEST(HandlersValue, UpperCaseOfUtf8Text)
{
    // Copied into a string because the next setlocale call may overwrite the text it points to.
    const std::string previous = setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(nullptr, setlocale(LC_CTYPE, "C.UTF-8"));
    Handlers reader;
    int length = 0;
    std::unique_ptr<ClassValue> value(
        reader.GetValue("4\v\xc3\xa4pfel \xd0\xbb\xd0\xb0\xd0\xb4\xd0\xb0\v", length, true));
    // Restored before the first check on the value: a failed ASSERT leaves the function, and later
    // tests would then run in the changed locale.
    setlocale(LC_CTYPE, previous.c_str());
    ASSERT_NE(nullptr, value);
    // The two-byte letters must change as well: the bytes c3 a4 become c3 84.
    EXPECT_EQ(wxString::FromUTF8("\xc3\x84PFEL \xd0\x9b\xd0\x90\xd0\x94\xd0\x90"), value->GetText());
}

TEST(HandlersValue, IdLists)
{
    // Ids are sorted and duplicates stay. An empty place between commas counts as 0, so "5,,2"
    // gives 0, 2, 5 and a lone comma gives two zeros, but a wholly empty field gives no ids.
    const struct
    {
        const char* text;
        ClassValue::ValueType type;
        std::vector<size_t> ids;
    } cases[] = {
        {"11\v7,3,7\v", ClassValue::TYPE_IDS2, {3, 7, 7}},
        {"11\v\v", ClassValue::TYPE_IDS2, {}},
        {"10\v5,,2\v", ClassValue::TYPE_IDS, {0, 2, 5}},
        {"10\v,\v", ClassValue::TYPE_IDS, {0, 0}},
        {"10\v18446744073709551615,1\v", ClassValue::TYPE_IDS, {1, SIZE_MAX}},
    };
    Handlers reader;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        int length = 0;
        std::unique_ptr<ClassValue> value(reader.GetValue(c.text, length, true));
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(c.type, value->GetType());
        ASSERT_NE(nullptr, value->GetIds());
        EXPECT_EQ(c.ids, ToVector(*value->GetIds()));
    }

    // Here the ids are added in the order of the text, without sorting. The second call has length
    // 0 and adds nothing, although its text holds a 9.
    ArraySizeT written;
    Handlers::StrToArraySize_t("7,3,,7", 6, written);
    Handlers::StrToArraySize_t("9", 0, written);
    EXPECT_EQ(std::vector<size_t>({7, 3, 0, 7}), std::vector<size_t>(written.begin(), written.end()));
}

TEST(HandlersValue, DateTimes)
{
    Handlers reader;
    int length = 0;
    std::unique_ptr<ClassValue> value(reader.GetValue("7\v2023-04-05T06:07:08\v", length, false));
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(ClassValue::TYPE_DATETIME, value->GetType());
    EXPECT_EQ(wxDateTime(5, wxDateTime::Apr, 2023, 6, 7, 8), value->GetDateTime());

    // A blank instead of the "T", a trailing "Z", a missing time, an empty field and month 13 all
    // still give a value of the date type. Callers must therefore check IsValid and cannot rely on
    // null.
    for (const char* text : {"7\v2023-04-05 06:07:08\v", "7\v2023-04-05T06:07:08Z\v", "7\v2023-04-05\v", "7\v\v",
                             "7\v2023-13-05T06:07:08\v"})
    {
        SCOPED_TRACE(text);
        value.reset(reader.GetValue(text, length, false));
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(ClassValue::TYPE_DATETIME, value->GetType());
        EXPECT_FALSE(value->GetDateTime().IsValid());
    }
}

TEST(HandlersValue, ParserScript)
{
    Handlers reader;
    LogCapture log;
    int length = 0;
    const std::string text = "9\v<PS \"1\"><\"P\">find=>\"b+\"</\"P\"></PS>\vnext";
    std::unique_ptr<ClassValue> value(reader.GetValue(text.c_str(), length, false));
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(ClassValue::TYPE_PARSERSCRIPT, value->GetType());
    ASSERT_NE(nullptr, value->GetParserScript());
    // The procedure is found by its name without the quotes that surround it in the text.
    EXPECT_NE(nullptr, value->GetParserScript()->GetProcedure("P"));
    // The bytes used include the separator after the script, so they lead exactly to "next".
    EXPECT_EQ(static_cast<int>(text.find("next")), length);
    EXPECT_TRUE(log.Texts().empty());
}

// The bytes used by a typed value whose text ends inside its value field.
TEST(HandlersValue, TruncatedValueUsesTheBytesThatAreThere)
{
    Handlers reader;
    int length = 0;
    std::unique_ptr<ClassValue> value(reader.GetValue("4\vabc", length, false));
    ASSERT_NE(nullptr, value);
    EXPECT_EQ("abc", value->GetText());
    // One byte for the type, one separator and three letters. The missing last separator is not
    // counted, so adding the length stays on the zero byte.
    EXPECT_EQ(5, length);
    // Only a type and no value field: the value reads as an empty integer, 0, and one byte is
    // used.
    value.reset(reader.GetValue("1", length, false));
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(ClassValue::TYPE_INT, value->GetType());
    EXPECT_EQ(0, value->GetInt());
    EXPECT_EQ(1, length);
}

// The typed values above are read in this state, so GetValue does not need a site for them.
TEST(HandlersReader, StartsWithoutSites)
{
    Handlers reader;
    EXPECT_EQ(nullptr, reader.GetCurrentSite());
    EXPECT_EQ(nullptr, reader.GetGlobalSite());
}

// The parameter names a fixture that holds both the text and the messages expected for it.
class RejectedTypedValue : public testing::TestWithParam<std::string>
{
};

// Each fixture under sitedef/typedvalue/ is a typed value that gives no value.
TEST_P(RejectedTypedValue, LogsItsMessageChain)
{
    const std::string text = SiteTextFixture::Text("typedvalue", GetParam());
    Handlers reader;
    LogCapture log;
    int length = 0;
    std::unique_ptr<ClassValue> value(reader.GetValue(text.c_str(), length, true));
    EXPECT_EQ(nullptr, value);
    // Compares the messages as a sequence, so their order counts as well as their wording.
    EXPECT_EQ(SiteTextFixture::ExpectedLog("typedvalue", GetParam()), log.Texts());
}

// The fixture name serves as the test name, which GoogleTest requires to be unique and free of
// special characters.
INSTANTIATE_TEST_SUITE_P(Fixtures, RejectedTypedValue, testing::ValuesIn(SiteTextFixture::Cases("typedvalue")),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });
