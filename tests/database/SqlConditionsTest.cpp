/*
 * Checks the exact SQL text that SqlQueryBuilder produces for search requests. A test adds
 * parameters with their values to a QueryTestSite, takes a request from it, picks values by
 * position with Choose, and in some cases overwrites the entry with typed text. The builder then
 * turns the request into conditions on ShortCatalogIndex, one column per parameter, or on
 * CatalogIndex, one row per parameter. Strings are compared literally, so leading blanks and
 * brackets count. Where a LogCapture is present, the number of log lines is part of the expected
 * result.
 */
#include "QueryTestSite.h"
#include "data/CatalogItem.h"
#include "data/CombinationCriteria.h"
#include "database/SqlQueryBuilder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace Dravnel::Core
{
namespace
{

using Dravnel::Test::QueryTestSite;
using Dravnel::Test::QueryValue;

ClassValue* Real(double value) { return new ClassValue(value); }
using Dravnel::Test::Text;
ClassValue* Flag(bool value) { return new ClassValue(value); }

class SqlConditionsTest : public testing::Test
{
protected:
    wxString ShortPart(SearchCriteria* criteria) const
    {
        // The node only wraps the request for this call. The test keeps ownership and goes on
        // using the request after the node is gone.
        CombinationCriteria node(criteria);
        return builder.GetWhereAppendixForShortIndexs(&node);
    }
    wxString FullPart(SearchCriteria* criteria) const
    {
        CombinationCriteria node(criteria);
        return builder.GetWhereAppendixForIndexs(&node);
    }

    SqlQueryBuilder builder;
    QueryTestSite site;
};

TEST_F(SqlConditionsTest, ShortIndexTypesAreOneDecision)
{
    // The samples sit on both sides of each boundary: 16 is accepted and 17 is not, 23 is refused
    // and 24 accepted, and the same goes for 104/105 and 421/422. 225 is accepted although its
    // neighbours 224 and 226 are refused. The offsets 1000 and 2000 keep the parameter ids of the
    // two loops apart.
    for (int type : {1, 8, 16, 24, 100, 104, 200, 223, 225, 400, 421})
        EXPECT_TRUE(SqlQueryBuilder::IsShortIndex(site.Add(1000 + type, type, ParameterUI::UI_CHECKBOX))) << type;
    for (int type : {0, 17, 23, 105, 224, 226, 300, 301, 422, 500})
        EXPECT_FALSE(SqlQueryBuilder::IsShortIndex(site.Add(2000 + type, type, ParameterUI::UI_CHECKBOX))) << type;
}

TEST_F(SqlConditionsTest, NoConditionsGiveOneAndNoSubSelect)
{
    // The third field, true, marks the any value. The flag alone decides: the value still has an
    // id and a text, yet choosing it adds nothing. The short part then becomes the constant 1,
    // which is true for every row, while the full part is empty.
    Parameter* mark = site.Add(10, 1, ParameterUI::UI_COMBOBOX, {{7, Text("AUDI"), true}});
    auto request = site.Request();
    EXPECT_EQ(" 1", ShortPart(request.get()));
    QueryTestSite::Choose(*request, mark, 0);
    EXPECT_EQ(" 1", ShortPart(request.get())) << "the any value is no condition";
    EXPECT_EQ("", FullPart(request.get()));
}

TEST_F(SqlConditionsTest, ValueIdsAreJoinedByAnd)
{
    Parameter* mark = site.Add(10, 1, ParameterUI::UI_COMBOBOX, {{7, Text("AUDI")}});
    Parameter* model = site.Add(20, 2, ParameterUI::UI_COMBOBOX, {{12, Text("A4")}});
    // Mark and model are compared by value id, 7 and 12. Country is compared by its text, with the
    // quote doubled for SQL, and currency by the number 801, which is neither its value id 6 nor
    // its text.
    Parameter* country = site.Add(30, 101, ParameterUI::UI_COMBOBOX, {{5, Text("O'DE")}});
    Parameter* currency = site.Add(40, 12, ParameterUI::UI_COMBOBOX, {{6, Text("EUR")}});
    auto request = site.Request();
    QueryTestSite::Choose(*request, mark, 0);
    QueryTestSite::Choose(*request, model, 0);
    EXPECT_EQ(" (ShortCatalogIndex.indxMARK=7 AND ShortCatalogIndex.indxMODEL=12)", ShortPart(request.get()));
    QueryTestSite::Choose(*request, country, 0);
    QueryTestSite::Choose(*request, currency, 0);
    unsigned long count = 0;
    // This call returns the bare list joined by AND, without the leading blank and brackets that
    // ShortPart shows, and reports the number of conditions through its last argument. Passing
    // true selects the short index, false the full one.
    EXPECT_EQ("ShortCatalogIndex.indxMARK=7 AND ShortCatalogIndex.indxMODEL=12 AND "
              "ShortCatalogIndex.indxCOUNTRY='O''DE' AND ShortCatalogIndex.indxCURRENCY=801",
              builder.BuildWhereAppendixForCatalogItems(request.get(), true, count));
    EXPECT_EQ(4u, count);
}

TEST_F(SqlConditionsTest, PriceRangeOfTwoParameters)
{
    const auto [from, to] = site.AddPair(80, 81, 8, ParameterUI::UI_COMBOBOX, Parameter::GE_LE,
                                         {{1, Real(1000)}, {2, Real(0), true}}, {{3, Real(2000)}, {4, Real(0), true}});
    const struct
    {
        Parameter::RangeSign sign;
        int upperPosition; // -1: no entry for the upper parameter
        const char* expected;
        size_t logLines;
    } cases[] = {
        {Parameter::GE_LE, 0, "ShortCatalogIndex.indxPRICE>=1000 AND ShortCatalogIndex.indxPRICE<=2000", 0},
        {Parameter::GE_LE, 1, "ShortCatalogIndex.indxPRICE>=1000", 0},
        {Parameter::GE_LE, -1, "ShortCatalogIndex.indxPRICE>=1000", 0},
        {Parameter::RANGE_SIGN_NONE, 0, "ShortCatalogIndex.indxPRICE>=1000 AND ShortCatalogIndex.indxPRICE<=2000", 1},
    };
    for (const auto& c : cases)
    {
        // The range sign is given when the pair is created, so each case needs a site of its own.
        QueryTestSite local;
        const auto [lower, upper] =
            local.AddPair(80, 81, 8, ParameterUI::UI_COMBOBOX, c.sign, {{1, Real(1000)}, {2, Real(0), true}},
                          {{3, Real(2000)}, {4, Real(0), true}});
        auto request = local.Request();
        QueryTestSite::Choose(*request, lower, 0);
        // Position 1 is the upper parameter's any value and -1 leaves the entry out altogether.
        // Both must drop the upper bound and keep the lower one.
        if (c.upperPosition >= 0)
            QueryTestSite::Choose(*request, upper, c.upperPosition);
        // Created after the choices are made, so only lines written while the SQL is built are
        // counted. A missing range sign still gives the >= and <= range, but costs one line.
        Dravnel::Test::LogCapture log;
        unsigned long count = 0;
        EXPECT_EQ(c.expected, builder.BuildWhereAppendixForCatalogItems(request.get(), true, count));
        EXPECT_EQ(1u, count) << "a pair is one condition";
        EXPECT_EQ(c.logLines, log.Texts().size());
    }
    (void)from;
    (void)to;
}

TEST_F(SqlConditionsTest, RegressionTypedBoundsBecomeRangeConditions)
{
    // Entries the user types into (element kind 5) keep the any value as their chosen value:
    // the bounds are the typed texts, in the numbers the offers' index rows hold.
    const struct
    {
        const char* name;
        int modelType;     // 8 price (short index), 5 first registration, 0 a full-index pair
        // The expected date numbers equal year * 16 + month: 3/2010 gives 2010 * 16 + 3 = 32163,
        // and 06/15 gives 2015 * 16 + 6 = 32246. A year alone covers all its months, so as a lower
        // bound it adds 0 (2010 gives 32160) and as an upper bound 15 (2015 gives 32255).
        bool shortDates;   // the parameter's values are months and years
        // In these cases a point or comma followed by three digits groups them, so 5.000 is 5000,
        // while 999,5 is 999.5 and 1.234,75 is 1234.75. Text that is not wholly a number is
        // dropped, not cut short: 30k must not become 30. The other bound of the pair stays in
        // force.
        const char* lower; // null: the request has no entry for the lower parameter
        const char* upper;
        const char* expected;
        size_t warnings;
    } cases[] = {
        {"both", 8, false, "1000", "30000", "ShortCatalogIndex.indxPRICE>=1000 AND ShortCatalogIndex.indxPRICE<=30000",
         0},
        {"lower only", 8, false, "10000", "", "ShortCatalogIndex.indxPRICE>=10000", 0},
        {"upper only", 8, false, "", " 20000 ", "ShortCatalogIndex.indxPRICE<=20000", 0},
        {"upper only, no lower entry", 8, false, nullptr, "20000.5", "ShortCatalogIndex.indxPRICE<=20000.5", 0},
        {"empty", 8, false, "", "", "", 0},
        // Grouped figures are the whole figures the user meant, never a smaller one.
        {"grouped with points", 8, false, "5.000", "30.000",
         "ShortCatalogIndex.indxPRICE>=5000 AND ShortCatalogIndex.indxPRICE<=30000", 0},
        {"grouped with commas", 8, false, "1,500", "1,030,000",
         "ShortCatalogIndex.indxPRICE>=1500 AND ShortCatalogIndex.indxPRICE<=1030000", 0},
        {"grouped with blanks", 8, false, "5 000", "30\u00A0000",
         "ShortCatalogIndex.indxPRICE>=5000 AND ShortCatalogIndex.indxPRICE<=30000", 0},
        {"grouped with thin spaces and apostrophes", 0, false, "5\u202F000", "30'000",
         " (CatalogIndex.paramID=80 AND CatalogIndex.digitalValue>=5000 AND CatalogIndex.digitalValue<=30000) ", 0},
        {"decimal marks", 8, false, "999,5", "1.234,75",
         "ShortCatalogIndex.indxPRICE>=999.5 AND ShortCatalogIndex.indxPRICE<=1234.75", 0},
        {"not a number", 8, false, "30k", "40000", "ShortCatalogIndex.indxPRICE<=40000", 1},
        {"neither a number", 8, false, "abc", "1e", "", 2},
        {"years", 5, true, "2010", "2015",
         "ShortCatalogIndex.indxMANUFACTUREDATE>=32160 AND ShortCatalogIndex.indxMANUFACTUREDATE<=32255", 0},
        {"months", 5, true, "3/2010", "06/15",
         "ShortCatalogIndex.indxMANUFACTUREDATE>=32163 AND ShortCatalogIndex.indxMANUFACTUREDATE<=32246", 0},
        {"year not a date", 5, true, "13/2010", "2015", "ShortCatalogIndex.indxMANUFACTUREDATE<=32255", 1},
        {"full index both", 0, false, "90", "150",
         " (CatalogIndex.paramID=80 AND CatalogIndex.digitalValue>=90 AND CatalogIndex.digitalValue<=150) ", 0},
        {"full index lower only", 0, false, "90", "", " (CatalogIndex.paramID=80 AND CatalogIndex.digitalValue>=90) ",
         0},
        {"full index upper only", 0, false, "", "150", " (CatalogIndex.paramID=80 AND CatalogIndex.digitalValue<=150) ",
         0},
        {"full index empty", 0, false, "", "", "", 0},
        {"full index not a number", 0, false, "ninety", "", "", 1},
        {"full index years", 0, true, "2010", "", " (CatalogIndex.paramID=80 AND CatalogIndex.digitalValue>=32160) ",
         0},
    };
    for (const auto& c : cases)
    {
        QueryTestSite local;
        // Makes a new value on each call, because the lower and the upper parameter each take
        // their own. Its type is what tells the builder to read the typed text as a date or as a
        // plain number.
        const auto any = [&c] { return c.shortDates ? new ClassValue(ClassValue::TYPE_SHORTDATE) : new ClassValue(0); };
        const auto [lower, upper] = local.AddPair(80, 81, c.modelType, ParameterUI::UI_TEXT, Parameter::GE_LE,
                                                  {{1, any(), true}}, {{2, any(), true}});
        auto request = local.Request();
        // A null text skips Choose, so the request has no entry for that parameter; an empty text
        // creates an entry that sets no bound. The assignment goes through the wxVariant base and
        // replaces only the entered content, not the chosen value. FromUTF8 is needed for the
        // no-break and thin spaces in the table.
        for (const auto& [parameter, typed] : {std::make_pair(lower, c.lower), std::make_pair(upper, c.upper)})
            if (typed)
                *static_cast<wxVariant*>(QueryTestSite::Choose(*request, parameter, 0)) = wxString::FromUTF8(typed);
        Dravnel::Test::LogCapture log;
        unsigned long count = 0;
        EXPECT_EQ(wxString(c.expected),
                  builder.BuildWhereAppendixForCatalogItems(request.get(), c.modelType != 0, count))
            << c.name;
        // One remaining bound is enough to count the pair as a condition; with none left the text
        // is empty and the count is 0.
        EXPECT_EQ(*c.expected ? 1u : 0u, count) << c.name;
        EXPECT_EQ(c.warnings, log.Texts(wxLOG_Warning).size()) << c.name;
    }
}

// The warning for a bound that is no number was written for every statement built: each list
// read, each tree count and each batch of found offers.
TEST_F(SqlConditionsTest, RegressionABoundThatIsNoNumberIsToldOncePerRequestAndText)
{
    const auto [lower, upper] = site.AddPair(80, 81, 8, ParameterUI::UI_TEXT, Parameter::GE_LE,
                                             {{1, new ClassValue(0), true}}, {{2, new ClassValue(0), true}});
    const auto typed = [&](SearchCriteria& request, const char* low, const char* high)
    {
        *static_cast<wxVariant*>(QueryTestSite::Choose(request, lower, 0)) = wxString(low);
        *static_cast<wxVariant*>(QueryTestSite::Choose(request, upper, 0)) = wxString(high);
    };
    // Both requests carry the same unreadable text, so a warning remembered by text alone would
    // give one line here instead of two.
    auto first = site.Request(7101);
    auto second = site.Request(7102);
    typed(*first, "twenty", "40000");
    typed(*second, "twenty", "40000");
    Dravnel::Test::LogCapture log;
    // Builds 60 statements in all, through both the short and the full path; neither repetition
    // nor the change of path may add a line.
    for (int statement = 0; statement < 20; ++statement)
    {
        ShortPart(first.get());
        FullPart(first.get());
        ShortPart(second.get());
    }
    EXPECT_EQ(2u, log.Texts(wxLOG_Warning).size()) << "one line for each of the two requests";
    // Another text of the same request is told once more.
    typed(*first, "twenty", "forty");
    // The lower text "twenty" was already reported for this request, so only "forty" is new and
    // the total goes from two to three.
    for (int statement = 0; statement < 20; ++statement)
        ShortPart(first.get());
    const std::vector<wxString> warnings = log.Texts(wxLOG_Warning);
    ASSERT_EQ(3u, warnings.size());
    EXPECT_TRUE(warnings.back().Contains("'forty'")) << warnings.back();
}

TEST_F(SqlConditionsTest, ModelVariantWords)
{
    // The only value is the any value, yet typed words still make a condition: the entered text
    // decides here, not the chosen value.
    Parameter* variant = site.Add(30, 3, ParameterUI::UI_TEXT, {{9, Text(""), true}});
    const struct
    {
        const char* entered;
        const char* expected;
    } cases[] = {
        {"gti  o'neil", " ((ShortCatalogIndex.indxMODELVARIANT LIKE '%gti%' OR "
                        "ShortCatalogIndex.indxMODELVARIANT LIKE '%o''neil%'))"},
        {" \t\r\n ", " 1"},
        {"", " 1"},
        {"50%", " ((ShortCatalogIndex.indxMODELVARIANT LIKE '%50_%'))"},
    };
    // The text is split at whitespace and the words are joined by OR. Runs of blanks must not
    // yield empty words, since LIKE '%%' would match every row that has a text. Quotes are
    // doubled, and a typed % becomes _, so 50% looks for 50 followed by any one character.
    for (const auto& c : cases)
    {
        auto request = site.Request();
        SearchCriteriaParameter* entry = QueryTestSite::Choose(*request, variant, 0);
        *static_cast<wxVariant*>(entry) = wxString(c.entered);
        EXPECT_EQ(c.expected, ShortPart(request.get())) << c.entered;
    }
}

TEST_F(SqlConditionsTest, TickedOptionsGiveOneMask)
{
    Parameter* bit0 = site.Add(50, 203, ParameterUI::UI_CHECKBOX, {{1, Flag(true)}});
    Parameter* bit2 = site.Add(51, 205, ParameterUI::UI_CHECKBOX, {{2, Flag(true)}});
    Parameter* security1 = site.Add(52, 403, ParameterUI::UI_CHECKBOX, {{3, Flag(true)}});
    Parameter* security2 = site.Add(53, 404, ParameterUI::UI_CHECKBOX, {{4, Flag(true)}});
    Parameter* unticked = site.Add(54, 206, ParameterUI::UI_CHECKBOX, {{5, Flag(false)}});
    Parameter* mark = site.Add(10, 1, ParameterUI::UI_COMBOBOX, {{7, Text("AUDI")}});

    auto request = site.Request();
    // Type 203 contributes 1 and type 205 contributes 4, which gives the mask 5. The option whose
    // value is false contributes nothing. Comparing with != 0 accepts an offer that has at least
    // one of the ticked options.
    for (const Parameter* option : {bit0, bit2, unticked})
        QueryTestSite::Choose(*request, option, 0);
    unsigned long count = 0;
    EXPECT_EQ("(ShortCatalogIndex.indxChecks & 5) != 0",
              builder.BuildWhereAppendixForCatalogItems(request.get(), true, count));
    // The option mask is not included in the number of conditions, even when it is the only text
    // returned.
    EXPECT_EQ(0u, count);

    auto shared = site.Request();
    QueryTestSite::Choose(*shared, mark, 0);
    // Types 403 and 404 share one bit, 67108864 or 2 to the power 26. The bits must be combined
    // with OR; adding them would give 134217728, a different bit.
    QueryTestSite::Choose(*shared, security1, 0);
    QueryTestSite::Choose(*shared, security2, 0);
    EXPECT_EQ(" (ShortCatalogIndex.indxMARK=7 AND (ShortCatalogIndex.indxChecks & 67108864) != 0)",
              ShortPart(shared.get()));
}

TEST_F(SqlConditionsTest, FullIndexConditionsCountedInHaving)
{
    // Each CatalogIndex row describes one parameter, so no single row can meet both conditions.
    // They are joined by OR, and HAVING then keeps the offers for which two rows matched.
    Parameter* color = site.Add(300, 300, ParameterUI::UI_CHECKBOX, {{31, Text("red")}});
    Parameter* extras = site.Add(400, 0, ParameterUI::UI_CHECKLISTBOX, {{41, Text("a")}, {42, Text("b")}});
    auto request = site.Request();
    QueryTestSite::Choose(*request, color, 0);
    SearchCriteriaParameter* entry = QueryTestSite::Choose(*request, extras, 0);
    // Choose has set the value at position 0; this ticks the second one as well. Both values go
    // into one bracket under parameter 400, so the request still has two conditions, not three.
    entry->GetValues().Add(extras->GetValues()[1]);
    EXPECT_EQ("WHERE  (CatalogIndex.paramID=300)  OR  (CatalogIndex.paramID=400 AND "
              "(CatalogIndex.valueID=41 OR CatalogIndex.valueID=42))  GROUP BY CatalogIndex.catalogItemID HAVING "
              "(COUNT(CatalogIndex.paramID)=2)",
              FullPart(request.get()));
    EXPECT_EQ(" 1", ShortPart(request.get()));
}

TEST_F(SqlConditionsTest, FullIndexRanges)
{
    const auto [lower, upper] = site.AddPair(60, 61, 0, ParameterUI::UI_COMBOBOX, Parameter::GT_LE,
                                             {{1, new ClassValue(1990)}}, {{2, new ClassValue(2005)}});
    auto request = site.Request();
    // The upper bound is chosen first on purpose: the condition must still start with the lower
    // one and use the lower parameter's id, 60. GT_LE gives > below and <= above.
    QueryTestSite::Choose(*request, upper, 0);
    QueryTestSite::Choose(*request, lower, 0);
    EXPECT_EQ("WHERE  (CatalogIndex.paramID=60 AND CatalogIndex.digitalValue>1990 AND "
              "CatalogIndex.digitalValue<=2005)  GROUP BY CatalogIndex.catalogItemID HAVING "
              "(COUNT(CatalogIndex.paramID)=1)",
              FullPart(request.get()));

    // A range value between two values of one parameter.
    auto* range = new Range(71, 73, "");
    // The range names its ends by value id, 71 and 73, and by position, 0 and 2. Choosing the
    // middle value therefore gives the limits 1.5 and 3.25, and its own number 2 does not appear
    // in the SQL.
    range->SetIndexFrom(0);
    range->SetIndexTo(2);
    Parameter* weight =
        site.Add(70, 0, ParameterUI::UI_RADIOBOX,
                 {{71, Real(1.5)}, {72, Real(2), false, false, range}, {73, Real(3.25)}}, nullptr, Parameter::GE_LT);
    auto ranged = site.Request();
    QueryTestSite::Choose(*ranged, weight, 1);
    unsigned long count = 0;
    EXPECT_EQ(" (CatalogIndex.paramID=70 AND CatalogIndex.digitalValue >= 1.5 AND CatalogIndex.digitalValue < "
              "3.25) ",
              builder.BuildWhereAppendixForCatalogItems(ranged.get(), false, count));
}

TEST_F(SqlConditionsTest, FreeTextEntries)
{
    // Typing the parameter's own number 10 is no condition, and 10.005 still counts as equal to
    // it; 10.5 is far enough away to be searched for.
    Parameter* number = site.Add(90, 0, ParameterUI::UI_TEXT, {{1, Real(10), false, true}});
    // Text is compared with = and not LIKE, so % has no special meaning and stays as typed; only
    // the quote is doubled.
    Parameter* text = site.Add(91, 0, ParameterUI::UI_TEXT, {{2, Text("")}});
    const struct
    {
        Parameter* parameter;
        wxVariant entered;
        const char* expected;
    } cases[] = {
        {number, wxVariant(10.0), ""},
        {number, wxVariant(10.005), ""},
        {number, wxVariant(10.5), " (CatalogIndex.paramID=90 AND CatalogIndex.digitalValue=10.5) "},
        {text, wxVariant(wxString("")), ""},
        // The entry used to lose its "%" (turned into "_"), so it never matched the
        // stored text again.
        {text, wxVariant(wxString("100% o'k")), " (CatalogIndex.paramID=91 AND CatalogIndex.textValue='100% o''k') "},
    };
    for (const auto& c : cases)
    {
        auto request = site.Request();
        SearchCriteriaParameter* entry = QueryTestSite::Choose(*request, c.parameter, 0);
        *static_cast<wxVariant*>(entry) = c.entered;
        unsigned long count = 0;
        EXPECT_EQ(c.expected, builder.BuildWhereAppendixForCatalogItems(request.get(), false, count))
            << c.entered.MakeString();
    }
}

TEST_F(SqlConditionsTest, GlobalRequestJoinsItsChildren)
{
    Parameter* mark = site.Add(10, 1, ParameterUI::UI_COMBOBOX, {{7, Text("AUDI")}, {8, Text("BMW")}});
    Parameter* color = site.Add(300, 300, ParameterUI::UI_CHECKBOX, {{31, Text("red")}});
    // Declared before the request, so the page the request refers to is destroyed after it.
    QueryTestSite global(WebSite::WEB_SITE_GLOBAL, 1, 100);
    auto request = std::make_unique<SearchCriteria>(1, "all", SearchCriteria::SEARCH_CRITERIA_GLOBAL, global.page, 0);
    // The two children differ in mark but share the colour condition, which shows that
    // alternatives are joined by OR in both parts. The HAVING count is that of one child, 1, and
    // not the sum over the children, because an offer needs to satisfy only one of them.
    for (int position : {0, 1})
    {
        auto* child = new SearchCriteria(2 + position, "child", SearchCriteria::SEARCH_CRITERIA_LOCAL, site.page, 1);
        QueryTestSite::Choose(*child, mark, position);
        QueryTestSite::Choose(*child, color, 0);
        request->GetChildren().Add(child);
    }
    // Placed last so that a count simply taken over from the latest child would become 0. The
    // child also leaves no empty bracket or extra OR in either text.
    request->GetChildren().Add(new SearchCriteria(9, "empty", SearchCriteria::SEARCH_CRITERIA_LOCAL, site.page, 1));
    EXPECT_EQ(" ((ShortCatalogIndex.indxMARK=7) OR (ShortCatalogIndex.indxMARK=8) )", ShortPart(request.get()));
    EXPECT_EQ("WHERE ( (CatalogIndex.paramID=300) ) OR ( (CatalogIndex.paramID=300) )  GROUP BY "
              "CatalogIndex.catalogItemID HAVING (COUNT(CatalogIndex.paramID)=1)",
              FullPart(request.get()))
        << "a last child without conditions does not set the count";
}

} // namespace
} // namespace Dravnel::Core
