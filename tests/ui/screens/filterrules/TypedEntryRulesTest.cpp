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

} // namespace
