#include "ui/screens/filterrules/FilterValueRules.h"

#include "data/SiteBuilder.h"

#include <gtest/gtest.h>

using Dravnel::UI::FilterValueRules;
using namespace Dravnel::Core;

namespace
{

TEST(FilterValueRules, PricesAreConvertedToWholeNumbers)
{
    struct Case
    {
        const char* text;
        double rate;
        const char* expected;
    };
    const Case cases[] = {
        // Spaces group the digits; they are dropped before reading.
        {"10 000", 1.1, "11000"},
        // Exact halves go to the even neighbour.
        {"25", 0.5, "12"},
        {"27", 0.5, "14"},
        {"1 000 000", 1.0, "1000000"},
        {"-40", 1.5, "-60"},
        {"+7", 2.0, "14"},
        // Reading stops at the first character that is not a digit.
        {"2 500 EUR", 2.0, "5000"},
        {"12.75", 1.0, "12"},
        // No leading digits read as 0.
        {"over 500", 3.0, "0"},
        {"", 3.0, "0"},
        // A currency that could not be resolved leaves a rate of 1: the text loses its spaces.
        {"10 000", 1.0, "10000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FilterValueRules::ConvertPrice(c.text, c.rate)) << c.text << " x " << c.rate;
}

TEST(FilterValueRules, ItemTextConvertsOnlyPricesInAnotherCurrency)
{
    Dravnel::Test::SiteBuilder site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2);
    Parameter* price =
        site.AddParameter(8, 1, "price", Parameter::CMT_PRICE, {{80, "any", false, true}, {81, "10 000"}, {82, "25"}});
    const ParameterValue& any = *price->GetValues()[0];
    const ParameterValue& tenThousand = *price->GetValues()[1];
    const ParameterValue& small = *price->GetValues()[2];

    EXPECT_EQ("11000", FilterValueRules::ItemText(tenThousand, true, 1.1));
    EXPECT_EQ("12", FilterValueRules::ItemText(small, true, 0.5));
    // Equal currencies: the value's own text, spaces included.
    EXPECT_EQ("10 000", FilterValueRules::ItemText(tenThousand, false, 1.1));
    // The "any" value keeps its text in a converted list.
    EXPECT_EQ("any", FilterValueRules::ItemText(any, true, 1.1));
}

TEST(FilterValueRules, ValuesInsideAnotherValuesSpanAreNotListed)
{
    Dravnel::Test::SiteBuilder site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2);
    Parameter* year = site.AddParameter(5, 1, "year", Parameter::CMT_FIRST_REGISTRATION,
                                        {{50, "plain"}, {51, "from itself"}, {52, "inside"}});
    year->GetValues()[1]->SetRange(new Range(51, 52, "span"));
    year->GetValues()[2]->SetRange(new Range(51, 52, "span"));

    EXPECT_TRUE(FilterValueRules::IsListed(*year->GetValues()[0]));
    EXPECT_TRUE(FilterValueRules::IsListed(*year->GetValues()[1]));
    EXPECT_FALSE(FilterValueRules::IsListed(*year->GetValues()[2]));
}

TEST(FilterValueRules, PriceLabelsCarryTheCurrencySign)
{
    struct Case
    {
        const char* label;
        int currency;
        const char* expected;
    };
    const Case cases[] = {
        {"Price:", 800, "Price, $:"},
        {"Price:", 801, "Price, \xE2\x82\xAC:"},
        {"Price", 802, "Price, p.:"},
        // Every colon gets the sign before it.
        {"From: to:", 800, "From, $: to, $:"},
        // A colon inside a label that does not end with one is left alone.
        {"Price: net", 800, "Price: net, $:"},
        {"", 800, ", $:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString::FromUTF8(c.expected),
                  FilterValueRules::PriceLabel(wxString::FromUTF8(c.label), ClassValue::GetCurrency(c.currency)))
            << c.label << " " << c.currency;
}

TEST(FilterValueRules, ControlKindsByClassName)
{
    struct Case
    {
        const char* className;
        FilterValueRules::ValueKind kind;
    };
    const Case cases[] = {
        {"ComboBox", FilterValueRules::KIND_COMBO},
        {"wxComboBox", FilterValueRules::KIND_COMBO},
        {"CheckBox", FilterValueRules::KIND_CHECK},
        {"wxCheckBox", FilterValueRules::KIND_CHECK},
        {"TextCtrl", FilterValueRules::KIND_TEXT},
        {"wxTextCtrl", FilterValueRules::KIND_TEXT},
        {"RadioBox", FilterValueRules::KIND_RADIO},
        {"wxRadioBox", FilterValueRules::KIND_RADIO},
        {"wxCheckListBox", FilterValueRules::KIND_CHECK_LIST},
        {"CheckComboBox", FilterValueRules::KIND_CHECK_COMBO},
        {"wxStaticText", FilterValueRules::KIND_OTHER},
        {"wxChoice", FilterValueRules::KIND_OTHER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, FilterValueRules::KindOf(c.className)) << c.className;
}

TEST(FilterValueRules, CheckBoxStatesComeFromTheFirstTwoValues)
{
    struct Case
    {
        const char* what;
        /// The boolean content of each value, ids 1, 2, 3...
        std::vector<bool> states;
        size_t unchecked;
        size_t checked;
    };
    const Case cases[] = {
        {"false then true", {false, true}, 1, 2},
        {"true then false", {true, false}, 2, 1},
        // A third value is not read.
        {"three values", {false, true, true}, 1, 2},
        // Fewer than two values: ids only for the states the parameter has.
        {"only checked", {true}, 0, 1},
        {"only unchecked", {false}, 1, 0},
        {"none", {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        Dravnel::Test::SiteBuilder site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2);
        Parameter* gps = site.AddParameter(210, 1, "gps", Parameter::CMT_GPS, {}, ParameterUI::UI_CHECKBOX);
        for (size_t i = 0; i < c.states.size(); ++i)
            gps->GetValues().Add(new ParameterValue(i + 1, 0, 0.0, static_cast<int>(i), nullptr, "state", "state",
                                                    new ClassValue(bool(c.states[i])), false, false));
        const FilterValueRules::CheckStates states = FilterValueRules::CheckStatesOf(*gps);
        EXPECT_EQ(c.unchecked, states.unchecked) << c.what;
        EXPECT_EQ(c.checked, states.checked) << c.what;
    }
}

TEST(FilterValueRules, TextValuesOfACheckBoxStandForTheUncheckedState)
{
    // Only a boolean true marks the checked state; a site that typed its values otherwise
    // gets no checked id rather than one read from a text's storage.
    Dravnel::Test::SiteBuilder site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2);
    Parameter* gps =
        site.AddParameter(210, 1, "gps", Parameter::CMT_GPS, {{7, "yes"}, {8, "no"}}, ParameterUI::UI_CHECKBOX);
    const FilterValueRules::CheckStates states = FilterValueRules::CheckStatesOf(*gps);
    EXPECT_EQ(0u, states.checked);
    EXPECT_EQ(8u, states.unchecked);
}

} // namespace
