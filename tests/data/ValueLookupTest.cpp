/*
 * Tests how text or a typed key is resolved to a ParameterValue through the key table of
 * ArrayParamValueItem, and how ArrayValueOfParamItems keeps such entries by parameter position.
 * The Lookup fixture owns the values and registers each one in its table, which holds plain
 * pointers to them. The text passed to a search is in/out: a contained match cuts it down to the
 * matched part. Tests that expect log output create a LogCapture before the call that logs.
 */
#include "data/ArrayValueOfParamItems.h"
#include "data/ParameterValue.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Dravnel::Core;

namespace
{

/// The values of one parameter and a key table over them.
class Lookup : public testing::Test
{
protected:
    const ParameterValue* AddValue(ClassValue* typed, bool any = false)
    {
        // The values are held by pointer, so the addresses given to the table and to the tests
        // stay valid when the vector grows.
        m_values.push_back(std::make_unique<ParameterValue>(m_values.size() + 1, 0, 1.0, 0, nullptr, "text", "send",
                                                            typed, false, any));
        m_table.AddItem(m_values.back().get());
        return m_values.back().get();
    }
    const ParameterValue* AddText(const char* text, bool any = false)
    {
        return AddValue(new ClassValue(wxString(text)), any);
    }

    std::vector<std::unique_ptr<ParameterValue>> m_values;
    // Declared after m_values so that it is destroyed first, while the pointers it holds are still
    // valid.
    ArrayParamValueItem m_table;
};

} // namespace

TEST_F(Lookup, ContainedTextWalksKeysInAscendingOrder)
{
    AddText("RED");
    const ParameterValue* green = AddText("GREEN");
    AddText("BLUE");

    const struct
    {
        const char* text;
        // The last case passes a number outside the enumeration, which must find nothing rather
        // than fall back to one of the known methods.
        ParameterParseInfo::FindMethodType method;
        const char* expectedKey; // null: no value
        // The text after the search. A contained match leaves only the matched part in its
        // original spelling ("Blue sky" becomes "Blue"); without a match the text is unchanged.
        const char* textAfter;
    } cases[] = {
        {"dark red green", ParameterParseInfo::FIND_CONTAINED, "GREEN", "green"},
        {"Blue sky", ParameterParseInfo::FIND_CONTAINED, "BLUE", "Blue"},
        {"yellow", ParameterParseInfo::FIND_CONTAINED, nullptr, "yellow"},
        {"red", ParameterParseInfo::FIND_EXACT, "RED", "red"},
        {"red metallic", ParameterParseInfo::FIND_EXACT, nullptr, "red metallic"},
        {"red", static_cast<ParameterParseInfo::FindMethodType>(7), nullptr, "red"},
    };
    for (const auto& c : cases)
    {
        wxString text = c.text;
        // "dark red green" contains two keys. They are tried in the order BLUE, GREEN, RED, so
        // GREEN is found although RED was added first and stands earlier in the text.
        const ParameterValue* found = m_table.FindParameterValue(text, c.method, nullptr);
        if (c.expectedKey)
        {
            ASSERT_NE(nullptr, found) << c.text;
            EXPECT_EQ(wxString(c.expectedKey), found->GetValue()->GetText()) << c.text;
        }
        else
        {
            EXPECT_EQ(nullptr, found) << c.text;
        }
        EXPECT_EQ(wxString(c.textAfter), text) << c.text;
    }
    EXPECT_EQ(green, m_table.FindParameterValue(wxString("GREEN")));
}

TEST_F(Lookup, ChosenValueIsPreferredAndAloneForContainedText)
{
    const ParameterValue* red = AddText("RED");
    AddText("GREEN");
    wxString text = "light green";
    // With a chosen value only that value is searched for, so GREEN is not found here although it
    // is in both the table and the text.
    EXPECT_EQ(nullptr, m_table.FindParameterValue(text, ParameterParseInfo::FIND_CONTAINED, red));
    text = "deep RED and green";
    EXPECT_EQ(red, m_table.FindParameterValue(text, ParameterParseInfo::FIND_CONTAINED, red));
    EXPECT_EQ("RED", text);
}

TEST_F(Lookup, AnyValueMatchesOnlyTheWholeText)
{
    const ParameterValue* all = AddText("ALL", true);
    const ParameterValue* blue = AddText("BLUE");
    wxString text = "Blue sky";
    EXPECT_EQ(blue, m_table.FindParameterValue(text, ParameterParseInfo::FIND_CONTAINED, nullptr));
    text = "all";
    // The key ALL equals the whole text apart from case, so the "any" value is found and the text
    // keeps its spelling.
    EXPECT_EQ(all, m_table.FindParameterValue(text, ParameterParseInfo::FIND_CONTAINED, nullptr));
    EXPECT_EQ("all", text);
    // A chosen "any" value counts as no choice.
    text = "Blue";
    EXPECT_EQ(blue, m_table.FindParameterValue(text, ParameterParseInfo::FIND_EXACT, all));
}

TEST_F(Lookup, DoubleKeysWithinOneHundredthAreEqual)
{
    const ParameterValue* a = AddValue(new ClassValue(1.6));
    const ParameterValue* b = AddValue(new ClassValue(1.605));
    AddValue(new ClassValue(3.0));
    // 1.609 is 0.009 away from 1.6 and 0.004 from 1.605. Both lie within the tolerance, so either
    // value is a valid answer, but 3.0 is not.
    const ParameterValue* found = m_table.FindParameterValue(1.609);
    EXPECT_TRUE(found == a || found == b);
    Dravnel::Test::LogCapture log;
    wxString text = "abc";
    // Text that is no number finds nothing for double keys, whereas int keys treat it as 0, as the
    // next test shows.
    EXPECT_EQ(nullptr, m_table.FindParameterValue(text, ParameterParseInfo::FIND_EXACT, nullptr));
    EXPECT_TRUE(log.Contains("Cannot convert 'abc' to double!"));
}

TEST_F(Lookup, IntTextFromPagesNeverCrashes)
{
    // The key 0 has to be in the table: "PS" and the empty text both convert to 0 and would
    // otherwise find nothing.
    const ParameterValue* zero = AddValue(new ClassValue(0));
    const ParameterValue* twelve = AddValue(new ClassValue(12));
    AddValue(new ClassValue(-5));
    const struct
    {
        const char* text;
        const ParameterValue* expected;
        // Whether the conversion message is expected. "12 PS" still finds 12 from its leading
        // digits but is logged; the empty text becomes 0 silently, and a number too large for an
        // int is logged and finds nothing.
        bool logged;
    } cases[] = {
        {"12", twelve, false},
        {"12 PS", twelve, true},
        {"PS", zero, true},
        {"", zero, false},
        {"99999999999999999999999999", nullptr, true},
        {"  12", twelve, false},
    };
    for (const auto& c : cases)
    {
        // A fresh capture for each case keeps messages of earlier cases out of the check.
        Dravnel::Test::LogCapture log;
        wxString text = c.text;
        EXPECT_EQ(c.expected, m_table.FindParameterValue(text, ParameterParseInfo::FIND_EXACT, nullptr)) << c.text;
        EXPECT_EQ(c.logged, log.Contains(wxString::Format("Cannot convert '%s' to int!", c.text))) << c.text;
    }
    wxString text = "12";
    const ParameterValue chosen(99, 0, 1.0, 0, nullptr, "", "", new ClassValue(12), false, false);
    // The chosen value is not in the table, which holds another value with the same key 12.
    // Getting the chosen one back shows that it is compared before the table is searched.
    EXPECT_EQ(&chosen, m_table.FindParameterValue(text, ParameterParseInfo::FIND_EXACT, &chosen));
}

TEST_F(Lookup, BoolShortDateAndUnsupportedKeys)
{
    const ParameterValue* yes = AddValue(new ClassValue(true));
    const ParameterValue* no = AddValue(new ClassValue(false));
    wxString text = "x";
    // For bool keys any content such as "x" means true, and only the empty text below means false.
    EXPECT_EQ(yes, m_table.FindParameterValue(text, ParameterParseInfo::FIND_EXACT, nullptr));
    text = "";
    EXPECT_EQ(no, m_table.FindParameterValue(text, ParameterParseInfo::FIND_EXACT, nullptr));

    ArrayParamValueItem dates;
    auto* packed = new ClassValue(ClassValue::TYPE_SHORTDATE);
    // The number is stored as text first and then converted in place to the short date type. 32083
    // is 2005 * 16 + 3, which agrees with the "3/05" looked up below.
    ASSERT_TRUE((packed->SetString("32083"), packed->TryConvert(ClassValue::TYPE_SHORTDATE)));
    const ParameterValue march2005(1, 0, 1.0, 0, nullptr, "", "", packed, false, false);
    dates.AddItem(&march2005);
    text = "3/05";
    EXPECT_EQ(&march2005, dates.FindParameterValue(text, ParameterParseInfo::FIND_EXACT, nullptr));

    Dravnel::Test::LogCapture log;
    ArrayParamValueItem times;
    const ParameterValue moment(1, 0, 1.0, 0, nullptr, "", "", new ClassValue(wxDateTime::Now()), false, false);
    times.AddItem(&moment);
    EXPECT_TRUE(log.Contains("ArrayParamValueItem::AddItem set default value for type:7"));
    // The cast selects the overload for date-times, which finds nothing and logs that it is not
    // implemented.
    EXPECT_EQ(nullptr, times.FindParameterValue(static_cast<const wxDateTime*>(nullptr)));
    EXPECT_TRUE(log.Contains("FindParameterValue(wxDateTime* datetime) Not implemented"));
    text = "now";
    EXPECT_EQ(nullptr, times.FindParameterValue(text, ParameterParseInfo::FIND_EXACT, nullptr));
    ArrayParamValueItem empty;
    // A table without entries has no key type yet and must still return null.
    EXPECT_EQ(nullptr, empty.FindParameterValue(text, ParameterParseInfo::FIND_CONTAINED, nullptr));
}

TEST(ArrayValueOfParamItems, EntriesByParameterPosition)
{
    ArrayValueOfParamItems entries;
    EXPECT_EQ(0u, entries.Add(7, 3));
    // Entries are kept sorted by parameter position and Add returns the entry's place. Position 2
    // goes in front of 7 and gets place 0, so the next Add for 7 returns 1.
    EXPECT_EQ(0u, entries.Add(2, 1));
    EXPECT_EQ(1u, entries.Add(7, 3));
    EXPECT_EQ(2u, entries.Add(size_t(1) << 40, 0)); // positions far apart still order as numbers
    ASSERT_EQ(3u, entries.GetCount());
    EXPECT_EQ(2u, entries[0]->GetParameterIndex());
    // The same value index was added twice for position 7 and is kept twice.
    EXPECT_EQ(2u, entries[1]->GetValuesIndexes()->GetCount());

    entries.Remove(7, 3);
    // Removing a value index takes out one occurrence, so one of the two equal ones is left.
    EXPECT_EQ(1u, entries[1]->GetValuesIndexes()->GetCount());
    // Position 9 has no entry, and both forms of Remove must accept that without changing
    // anything.
    entries.Remove(9, 3);
    entries.Remove(9);
    entries.Remove(2);
    EXPECT_EQ(-1, entries.Index(2));
    // With the entry for 2 gone, the one for 7 moves from place 1 to 0.
    EXPECT_EQ(0, entries.Index(7));
}

TEST(ArrayValueOfParamItems, RequestEntryFindsOnlyAllowedValues)
{
    std::vector<std::unique_ptr<ParameterValue>> values;
    for (const char* text : {"AUDI", "BMW", "FORD"})
        values.push_back(std::make_unique<ParameterValue>(values.size() + 1, 0, 1.0, 0, nullptr, text, text,
                                                          new ClassValue(wxString(text)), false, false));
    ArrayValueOfParamItems request;
    request.Add(4, 0);
    request.Add(4, 2); // the request's dependent change removed BMW
    ValueOfParamItem* entry = request[request.Index(4)];
    // The stored indexes are positions in the values vector: 0 and 2 put AUDI and FORD into the
    // entry's own key table. The entry only points to them, so the vector must outlive the
    // searches.
    for (size_t position : *entry->GetValuesIndexes())
        entry->AddItem(values[position].get());

    wxString text = "BMW";
    // BMW exists among the values but was not added to this entry, so the search must not find it.
    EXPECT_EQ(nullptr, entry->FindParameterValue(text, ParameterParseInfo::FIND_EXACT, nullptr));
    text = "ford";
    EXPECT_EQ(values[2].get(), entry->FindParameterValue(text, ParameterParseInfo::FIND_EXACT, nullptr));
}
