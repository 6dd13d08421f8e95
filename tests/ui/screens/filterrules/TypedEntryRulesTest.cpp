#include "ui/screens/filterrules/TypedEntryRules.h"

#include "data/SiteBuilder.h"
#include "data/ValidateExpression.h"

#include <gtest/gtest.h>
#include <vector>

using Dravnel::UI::TypedEntryRules;
using namespace Dravnel::Core;

namespace
{

/// The check of the demo's price boxes: a whole number from 1 to 1000000.
ValidateExpression* WholeFrom1To1000000()
{
    auto* rule = new ValidateExpression();
    rule->SetCondition(ValidateExpression::CONDITION_INSIDE);
    rule->SetText("^[0-9]+$");
    rule->SetLower(new ClassValue(1));
    rule->SetUpper(new ClassValue(1000000));
    return rule;
}

/// A page with a price pair whose check takes 1 to 1000000 (as the demo's), a mileage pair
/// without a check, and a free-text model variant.
struct TypedPage
{
    TypedPage()
    {
        priceFrom = site.AddParameter(14, 1, "price_from", Parameter::CMT_PRICE, {{1400, "any", false, true}},
                                      ParameterUI::UI_TEXT, new Range(14, 15, "price"), WholeFrom1To1000000());
        priceTo = site.AddParameter(15, 2, "price_to", Parameter::CMT_PRICE, {{1500, "any", false, true}},
                                    ParameterUI::UI_TEXT, new Range(14, 15, "price"), WholeFrom1To1000000());
        mileageFrom = site.AddParameter(17, 3, "mileage_from", Parameter::CMT_MILEAGE, {{1700, "any", false, true}},
                                        ParameterUI::UI_TEXT, new Range(17, 22, "mileage"));
        mileageTo = site.AddParameter(22, 4, "mileage_to", Parameter::CMT_MILEAGE, {{2200, "any", false, true}},
                                      ParameterUI::UI_TEXT, new Range(17, 22, "mileage"));
        variant = site.AddParameter(30, 5, "variant", Parameter::CMT_VARIANT, {{3000, "", false, true}},
                                    ParameterUI::UI_TEXT);
    }

    std::vector<wxString> Check(const char* lowPrice, const char* highPrice, const char* lowMileage,
                                const char* highMileage, const char* variantText = "") const
    {
        return TypedEntryRules::Check({{priceFrom, nullptr, wxString::FromUTF8(lowPrice)},
                                       {priceTo, nullptr, wxString::FromUTF8(highPrice)},
                                       {mileageFrom, nullptr, wxString::FromUTF8(lowMileage)},
                                       {mileageTo, nullptr, wxString::FromUTF8(highMileage)},
                                       {variant, nullptr, wxString::FromUTF8(variantText)}});
    }

    Dravnel::Test::SiteBuilder site{"autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2};
    Parameter* priceFrom = nullptr;
    Parameter* priceTo = nullptr;
    Parameter* mileageFrom = nullptr;
    Parameter* mileageTo = nullptr;
    Parameter* variant = nullptr;
};

// The editor saved an upper price below the lower one and "abc" in a number box without a
// word, and refused "20k" as an unfilled field: each is now named, at its own box.
TEST(TypedEntryRules, RegressionContradictionsAndTextsThatAreNoNumberAreNamedAtTheirBox)
{
    const TypedPage page;
    struct Case
    {
        const char* texts[5];
        const char* expected[5];
    };
    const Case cases[] = {
        {{"1000", "30000", "", "120000", "GTI"}, {"", "", "", "", ""}},
        {{"1", "1000000", "", "", "red fox 30k"}, {"", "", "", "", ""}},
        // Grouped figures are figures, and compared as such.
        {{"5.000", "30 000", "90,000",
          "180\xC2\xA0"
          "000",
          ""},
         {"", "", "", "", ""}},
        {{"20k", "30000", "", "", ""},
         {"\"20k\" is no number: type the lower Price in digits, such as 30000 or 30 000.", "", "", "", ""}},
        {{"1000", "abc", "", "", ""},
         {"", "\"abc\" is no number: type the upper Price in digits, such as 30000 or 30 000.", "", "", ""}},
        {{"5000", "1000", "", "", ""}, {"", "The upper Price (1000) is below the lower one (5000).", "", "", ""}},
        {{"1000", "30000", "150 000", "90 000", ""},
         {"", "", "", "The upper Mileage (90 000) is below the lower one (150 000).", ""}},
        {{"0", "2 000 000", "", "", ""},
         {"The lower Price takes figures from 1 to 1000000, not 0.",
          "The upper Price takes figures from 1 to 1000000, not 2 000 000.", "", "", ""}},
        // Equal bounds are a range of one figure.
        {{"3000", "3.000", "", "", ""}, {"", "", "", "", ""}},
        // An open end or an unreadable end is no inversion.
        {{"5000", "", "x", "100", ""},
         {"", "", "\"x\" is no number: type the lower Mileage in digits, such as 30000 or 30 000.", "", ""}},
    };
    for (const Case& c : cases)
    {
        const std::vector<wxString> sentences = page.Check(c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]);
        ASSERT_EQ(5u, sentences.size());
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(c.expected[i], sentences[i].utf8_string())
                << c.texts[0] << " | " << c.texts[1] << " | " << c.texts[2] << " | " << c.texts[3] << " | "
                << c.texts[4] << " (box " << i << ")";
    }
}

TEST(TypedEntryRules, FigureBoxesKeepPlainDigitsAndOtherBoxesTheirText)
{
    const TypedPage page;
    EXPECT_TRUE(TypedEntryRules::TakesFigure(*page.priceTo, nullptr));
    EXPECT_TRUE(TypedEntryRules::TakesFigure(*page.mileageFrom, nullptr));
    EXPECT_FALSE(TypedEntryRules::TakesFigure(*page.variant, nullptr));
    EXPECT_EQ("30000", TypedEntryRules::SavedText({page.priceTo, nullptr, "30 000"}).utf8_string());
    EXPECT_EQ("120000", TypedEntryRules::SavedText({page.mileageTo, nullptr, "120,000"}).utf8_string());
    // What is no figure stays as typed: the check of the box, not the saving, refuses it.
    EXPECT_EQ("20k", TypedEntryRules::SavedText({page.priceTo, nullptr, "20k"}).utf8_string());
    EXPECT_EQ("30 000 GTI", TypedEntryRules::SavedText({page.variant, nullptr, "30 000 GTI"}).utf8_string());
}

/// A choice of a drop-down list: the value id, 0 for nothing chosen.
const ParameterValue* Chosen(const Parameter* parameter, size_t id)
{
    for (size_t i = 0; i < parameter->GetValues().GetCount(); ++i)
        if (parameter->GetValues()[i]->GetId() == id)
            return parameter->GetValues()[i];
    return nullptr;
}

/// Makes a year value of a list a month and year, as the sites' year lists hold them.
void AsShortDate(Parameter* parameter)
{
    for (size_t i = 0; i < parameter->GetValues().GetCount(); ++i)
    {
        ClassValue* value = parameter->GetValues()[i]->GetValue();
        if (parameter->GetValues()[i]->IsAnyValue())
            continue;
        ClassValue packed(wxString::Format("%d", ClassValue::GetShortDateByString(value->GetText())));
        ASSERT_TRUE(packed.TryConvert(ClassValue::TYPE_SHORTDATE));
        value->SetValue(&packed);
    }
}

// A range of two drop-down lists whose upper item stands below the lower one (year from 2015
// to 2005) was saved without a word and found nothing: it is named at the upper list, as a
// typed range is.
TEST(TypedEntryRules, RegressionAnInvertedRangeOfTwoListsIsNamedAtTheUpperList)
{
    Dravnel::Test::SiteBuilder site{"autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2};
    Parameter* yearFrom =
        site.AddParameter(12, 1, "year", Parameter::CMT_FIRST_REGISTRATION,
                          {{1299, "any", false, true}, {1210, "2005"}, {1220, "2015"}, {1221, "6/2015"}},
                          ParameterUI::UI_COMBOBOX, new Range(12, 13, "year"));
    Parameter* yearTo =
        site.AddParameter(13, 2, "year", Parameter::CMT_FIRST_REGISTRATION,
                          {{1399, "any", false, true}, {1310, "2005"}, {1320, "2015"}, {1321, "6/2015"}},
                          ParameterUI::UI_COMBOBOX, new Range(12, 13, "year"));
    AsShortDate(yearFrom);
    AsShortDate(yearTo);
    // A list whose items are figures as text, and items that are no figure.
    Parameter* priceFrom =
        site.AddParameter(14, 3, "price_from", Parameter::CMT_PRICE,
                          {{1400, "any", false, true}, {1401, "1000"}, {1402, "5000"}, {1403, "cheap"}},
                          ParameterUI::UI_COMBOBOX, new Range(14, 15, "price"));
    Parameter* priceTo = site.AddParameter(15, 4, "price_to", Parameter::CMT_PRICE,
                                           {{1500, "any", false, true}, {1501, "1000"}, {1502, "5000"}, {1503, "dear"}},
                                           ParameterUI::UI_COMBOBOX, new Range(14, 15, "price"));

    struct Case
    {
        size_t chosen[4]; // year from, year to, price from, price to
        const char* expected[4];
    };
    const Case cases[] = {
        {{1210, 1320, 1401, 1502}, {"", "", "", ""}},
        {{1220, 1310, 0, 0}, {"", "The upper First registration (2005) is below the lower one (2015).", "", ""}},
        // Equal ends are a range of one year; a later month of the same year is above.
        {{1220, 1320, 0, 0}, {"", "", "", ""}},
        {{1220, 1321, 0, 0}, {"", "", "", ""}},
        {{1221, 1320, 0, 0}, {"", "The upper First registration (2015) is below the lower one (6/2015).", "", ""}},
        // "any" and nothing chosen are open ends.
        {{1299, 1310, 0, 0}, {"", "", "", ""}},
        {{1220, 1399, 0, 0}, {"", "", "", ""}},
        {{0, 1310, 0, 0}, {"", "", "", ""}},
        {{0, 0, 1402, 1501}, {"", "", "", "The upper Price (1000) is below the lower one (5000)."}},
        // Items that are no figure have no order.
        {{0, 0, 1403, 1501}, {"", "", "", ""}},
        {{0, 0, 1402, 1503}, {"", "", "", ""}},
        {{1220, 1310, 1402, 1501},
         {"", "The upper First registration (2005) is below the lower one (2015).", "",
          "The upper Price (1000) is below the lower one (5000)."}},
    };
    const Parameter* parameters[] = {yearFrom, yearTo, priceFrom, priceTo};
    for (const Case& c : cases)
    {
        std::vector<TypedEntryRules::Box> boxes;
        for (size_t i = 0; i < 4; ++i)
        {
            const ParameterValue* chosen = Chosen(parameters[i], c.chosen[i]);
            boxes.push_back({parameters[i], nullptr, chosen ? chosen->GetText() : wxString(), chosen});
        }
        const std::vector<wxString> sentences = TypedEntryRules::Check(boxes);
        ASSERT_EQ(4u, sentences.size());
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(c.expected[i], sentences[i].utf8_string())
                << c.chosen[0] << " | " << c.chosen[1] << " | " << c.chosen[2] << " | " << c.chosen[3] << " (box " << i
                << ")";
    }
}

// Typed month and year boxes were not looked at: "June 2015" and an upper month before the
// lower one were saved without a word. They are read as the list reads them (a year alone
// stands for each of its months) and named at their box.
TEST(TypedEntryRules, RegressionMonthAndYearBoxesAreReadAsTheListReadsThemAndNamed)
{
    Dravnel::Test::SiteBuilder site{"autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2};
    Parameter* from =
        site.AddParameter(12, 1, "registered_from", Parameter::CMT_FIRST_REGISTRATION, {{1200, "", false, true}},
                          ParameterUI::UI_TEXT, new Range(12, 13, "registered"));
    Parameter* to = site.AddParameter(13, 2, "registered_to", Parameter::CMT_FIRST_REGISTRATION,
                                      {{1300, "", false, true}}, ParameterUI::UI_TEXT, new Range(12, 13, "registered"));
    for (Parameter* parameter : {from, to})
        ASSERT_TRUE(parameter->GetValues()[0]->GetValue()->TryConvert(ClassValue::TYPE_SHORTDATE));
    EXPECT_FALSE(TypedEntryRules::TakesFigure(*from, nullptr));

    struct Case
    {
        const char* texts[2];
        const char* expected[2];
    };
    const Case cases[] = {
        {{"6/2015", "3/2018"}, {"", ""}},
        {{"2015", "2015"}, {"", ""}},
        // A year alone at the upper end takes in its last month; at the lower end its first.
        {{"6/2015", "2015"}, {"", ""}},
        {{"2015", "1/2015"}, {"", ""}},
        {{" 06/15 ", "2016"}, {"", ""}},
        {{"2016", "12/2015"}, {"", "The upper First registration (12/2015) is below the lower one (2016)."}},
        {{"7/2015", "6/2015"}, {"", "The upper First registration (6/2015) is below the lower one (7/2015)."}},
        {{"June 2015", ""},
         {"\"June 2015\" is no month and year: type the lower First registration as 6/2015 or 2015.", ""}},
        {{"", "13/2015"},
         {"", "\"13/2015\" is no month and year: type the upper First registration as 6/2015 or 2015."}},
        {{"2.015", "0"},
         {"\"2.015\" is no month and year: type the lower First registration as 6/2015 or 2015.",
          "\"0\" is no month and year: type the upper First registration as 6/2015 or 2015."}},
        // An unreadable end is no inversion.
        {{"2020", "x"}, {"", "\"x\" is no month and year: type the upper First registration as 6/2015 or 2015."}},
    };
    for (const Case& c : cases)
    {
        const std::vector<wxString> sentences = TypedEntryRules::Check(
            {{from, nullptr, wxString::FromUTF8(c.texts[0])}, {to, nullptr, wxString::FromUTF8(c.texts[1])}});
        ASSERT_EQ(2u, sentences.size());
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(c.expected[i], sentences[i].utf8_string())
                << c.texts[0] << " | " << c.texts[1] << " (box " << i << ")";
    }
    // What is typed is kept as typed: the list reads the month and year from it.
    EXPECT_EQ("6/2015", TypedEntryRules::SavedText({from, nullptr, "6/2015"}).utf8_string());
}

} // namespace
