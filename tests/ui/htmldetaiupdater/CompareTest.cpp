/*
 * Tests how two offers are scored and how the comparison page is filled from them. The score tests
 * build a parameter with numbered values, attach it to one or two offers through AddCompared and
 * read the points from GetScore or GetScores. The FillCompare tests go one step further: they fill
 * a small page from ComparePage, or the real one from ComparePageTemplate, and look for the texts,
 * stars, frames and totals that those points lead to. The price test also depends on process-wide
 * currency singletons, which it sets up and frees for each case.
 */
#include "OfferBuilder.h"
#include "data/ExchangeRateInfo.h"
#include "data/MeasureUI.h"
#include "data/PinnedLocale.h"
#include "support/LogCapture.h"
#include "ui/htmldetaiupdater/ComparePageTemplate.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Dravnel;
using namespace Dravnel::Test;
using UI::HtmlDetaiUpdater;

namespace
{

struct ScoreCase
{
    // Becomes the suffix of the test's name, so GoogleTest needs it to be unique within the suite
    // and made of letters, digits or underscores.
    const char* name;
    // 2 rewards the higher number and 3 the lower one. With 0 or 1 the numbers are not weighed
    // against each other, and both sides get 1 point.
    int compareType;
    std::vector<std::pair<double, double>> values; // number, score
    const char* first;
    const char* second; // empty: scored alone
    // Without a range the listed values play no part: the better number gets 2 and the other 0,
    // and equal numbers get 0 each.
    bool withRange;
    double expectedFirst;
    double expectedSecond;
};

class ScoreTest : public testing::TestWithParam<ScoreCase>
{
};

TEST_P(ScoreTest, FreeValuesScoreInsideTheirBand)
{
    const ScoreCase& c = GetParam();
    ParameterBuilder parameter(6, c.compareType, c.withRange);
    for (const auto& value : c.values)
        parameter.Value(value.first, value.second);
    Core::CatalogItem a, b;
    const Core::DetailInfoItem* first = AddCompared(a, parameter.Get(), c.first);
    if (std::string(c.second).empty())
    {
        // Starts as true so that the check below proves GetScore cleared it. This matters for the
        // cases that expect 0 points, where a real score of 0 must differ from having none.
        bool noScore = true;
        EXPECT_DOUBLE_EQ(c.expectedFirst, HtmlDetaiUpdater::GetScore(first, noScore));
        EXPECT_FALSE(noScore);
        return;
    }
    const Core::DetailInfoItem* second = AddCompared(b, parameter.Get(), c.second);
    // No case expects -1, so an output that GetScores left untouched fails the comparison.
    double scoreA = -1, scoreB = -1;
    HtmlDetaiUpdater::GetScores(first, second, scoreA, scoreB);
    EXPECT_DOUBLE_EQ(c.expectedFirst, scoreA);
    EXPECT_DOUBLE_EQ(c.expectedSecond, scoreB);
}

// Each number closes a band that begins at the number before it, or at 0 for the first. Between
// 100 and 200 the points rise from 1 to 2, so 150 gives 1.5; between 0 and 100 they rise from 0 to
// 1, so 50 gives 0.5.
const std::vector<std::pair<double, double>> kHigher{{100, 1}, {200, 2}, {300, 3}};
// Here the points fall across a band, starting from the score of the number that closes it. 5000
// is halfway to 10000, so 3 - 0.5 = 2.5; 10000 has used up its band, so 3 - 1 = 2; 15000 is
// halfway through the next, so 2 - 0.5 = 1.5.
const std::vector<std::pair<double, double>> kLower{{10000, 3}, {20000, 2}, {30000, 1}};

INSTANTIATE_TEST_SUITE_P(
    Bands, ScoreTest,
    testing::Values(ScoreCase{"Higher150", 2, kHigher, "150", "", true, 1.5, 0},
                    ScoreCase{"Higher50", 2, kHigher, "50", "", true, 0.5, 0},
                    ScoreCase{"Higher300", 2, kHigher, "300 km", "", true, 3, 0},
                    ScoreCase{"Lower15000", 3, kLower, "15000", "", true, 1.5, 0},
                    ScoreCase{"Lower5000", 3, kLower, "5000", "", true, 2.5, 0},
                    ScoreCase{"Lower10000", 3, kLower, "10000", "", true, 2, 0},
                    ScoreCase{"NotANumberReadsZero", 2, kHigher, "abc", "", true, 0, 0},
                    ScoreCase{"NoRangePair", 2, kHigher, "120", "100", false, 2, 0},
                    ScoreCase{"NoRangeEqual", 2, kHigher, "120", "120", false, 0, 0},
                    ScoreCase{"NoRangeLowerBetter", 3, kHigher, "120", "100", false, 0, 2},
                    ScoreCase{"Neutral", 1, kHigher, "120", "100", true, 1, 1},
                    ScoreCase{"NoCompareType", 0, kHigher, "120", "100", true, 1, 1},
                    // Bands of zero width: a first value of 0 below it, a last value of 0 above it.
                    ScoreCase{"ZeroWidthFirstBand", 2, {{0, 1}, {10, 2}}, "-5", "", true, 0, 0},
                    ScoreCase{"ZeroWidthLastBand", 3, {{-10, 2}, {0, 1}}, "5", "", true, 0, 0}),
    [](const testing::TestParamInfo<ScoreCase>& param) { return std::string(param.param.name); });

// The item carries one of the parameter's own values, passed as the last argument, and the result
// has to be the score stored with that value.
TEST(GetScore, ListedValueScoresItsOwnScore)
{
    ParameterBuilder parameter(14, 2);
    parameter.Value(1, 4.5);
    Core::CatalogItem offer;
    const Core::DetailInfoItem* item =
        AddCompared(offer, parameter.Get(), "1", "Diesel", parameter.Get()->GetValues()[0]);
    bool noScore = true;
    EXPECT_DOUBLE_EQ(4.5, HtmlDetaiUpdater::GetScore(item, noScore));
    EXPECT_FALSE(noScore);
}

// Each star stands for 20 points and a partly filled star comes in quarters. 57 fills two stars
// and leaves 17 of 20, or 0.85, shown as 75; 64 fills three and leaves 4 of 20, or 0.2, shown as
// 25. Scores below 0 or above 100 show as an empty or a full row.
TEST(GetStarRow, FiveStarPicturesForEveryScore)
{
    struct Case
    {
        long score;
        std::vector<const char*> stars;
    };
    const Case cases[] = {
        {0, {"off", "off", "off", "off", "off"}}, {20, {"on", "off", "off", "off", "off"}},
        {57, {"on", "on", "75", "off", "off"}},   {64, {"on", "on", "on", "25", "off"}},
        {50, {"on", "on", "50", "off", "off"}},   {100, {"on", "on", "on", "on", "on"}},
        {120, {"on", "on", "on", "on", "on"}},    {-3, {"off", "off", "off", "off", "off"}},
    };
    for (const Case& c : cases)
    {
        wxString expected;
        for (const char* star : c.stars)
            expected << "<img src=\"{RC}rc/img/compare/star_" << star << ".png\">";
        EXPECT_EQ(expected, Normalised(HtmlDetaiUpdater::GetStarRow(c.score))) << c.score;
    }
}

// A cut-down page with just enough rows to watch each rule: in the tests with ComparedPair row 8
// and the Confort section stay unfilled, and the star placeholder follows the value directly, so a
// missing star leaves the value next to the closing cell tag.
wxString ComparePage()
{
    return "<tr><td>{0_IMG}</td><td>{1_IMG}</td></tr>"
           "<!--Main--><table>"
           "<!--1--><tr><td bgcolor=#F2F2F2>{0_1}{STAR_0_1}</td><td bgcolor=#F2F2F2>{1_1}{STAR_1_1}</td></tr><!--1-->"
           "<!--6--><tr><td bgcolor=#F2F2F2>{0_6}{STAR_0_6}</td><td bgcolor=#F2F2F2>{1_6}{STAR_1_6}</td></tr><!--6-->"
           "<!--7--><tr><td bgcolor=#F2F2F2>{0_7}{STAR_0_7}</td><td bgcolor=#F2F2F2>{1_7}{STAR_1_7}</td></tr><!--7-->"
           "<!--8--><tr><td bgcolor=#F2F2F2>{0_8}{STAR_0_8}</td><td bgcolor=#F2F2F2>{1_8}{STAR_1_8}</td></tr><!--8-->"
           "</table><!--Main-->"
           "<!--Confort--><table>"
           "<!--210--><tr><td bgcolor=#F2F2F2>{0_210}</td><td bgcolor=#F2F2F2>{1_210}</td></tr><!--210-->"
           "</table><!--Confort-->"
           "<!--Description-->{0_Description}|{1_Description}<!--Description-->";
}

/// Two offers with mark, mileage and power; the second has no power.
struct ComparedPair
{
    // The parameters are declared before the offers because members are destroyed in reverse
    // order: the offers, whose items were built from these parameters, go first.
    ParameterBuilder mark{1, 0};
    ParameterBuilder mileage{6, 3};
    ParameterBuilder power{7, 2};
    Core::CatalogItem first, second;

    ComparedPair(const wxString& firstMileage, const wxString& secondMileage)
    {
        mileage.Value(50000, 3).Value(100000, 2).Value(200000, 1);
        power.Value(50, 1).Value(100, 2);
        AddCompared(first, mark.Get(), "Audi & Co");
        AddCompared(second, mark.Get(), "Audi & Co");
        AddCompared(first, mileage.Get(), firstMileage, firstMileage + " km");
        AddCompared(second, mileage.Get(), secondMileage, secondMileage + " km");
        AddCompared(first, power.Get(), "75", "75 kW");
        first.SetId(1);
        second.SetId(2);
    }
};

// With the power added, both sides collect 1 for the mark, 1 for the mileage and 1.5 for the
// power. The tie at 3.5 must still give one green and one grey frame, green first, and no row may
// show a winner's star.
TEST(FillCompare, EqualSumsGiveTheFirstOfferTheGreenFrame)
{
    ComparedPair pair("100000", "100000");
    AddCompared(pair.second, pair.power.Get(), "75", "75 kW");
    wxString page = ComparePage();
    LogCapture log;
    HtmlDetaiUpdater::FillCompare(page, &pair.first, &pair.second, 10);
    const size_t green = page.find("#60945d");
    const size_t grey = page.find("#a7a0a0");
    ASSERT_NE(wxString::npos, green);
    ASSERT_NE(wxString::npos, grey);
    EXPECT_LT(green, grey);
    EXPECT_EQ(wxString::npos, page.find("star.png"));
    EXPECT_NE(wxString::npos, page.find("Audi &amp; Co"));
}

// Row 8 goes because neither offer has that type, while the power row stays with a dash for the
// offer that lacks it. The mileage star goes to the 100000 km side; the power row gets none, since
// there is nothing to beat.
TEST(FillCompare, CutsUnfilledRowsAndSectionsAndShadesEverySecondRow)
{
    ComparedPair pair("150000", "100000");
    wxString page = ComparePage();
    LogCapture log;
    HtmlDetaiUpdater::FillCompare(page, &pair.first, &pair.second, 10);
    page = Normalised(page);

    // Three main rows remain (mark, mileage, power); the second reads #E3E3E3.
    EXPECT_EQ(wxString::npos, page.find("{0_8}"));
    EXPECT_EQ(wxString::npos, page.find("<!--Confort--><table>"));
    EXPECT_NE(wxString::npos,
              page.find("<tr><td bgcolor=#F2F2F2>Audi &amp; Co</td><td bgcolor=#F2F2F2>Audi &amp; Co</td>"));
    EXPECT_NE(wxString::npos, page.find("<tr><td bgcolor=#E3E3E3>Mileage: 150000 km</td><td bgcolor=#E3E3E3>Mileage: "
                                        "100000 km<img src=\"{RC}rc/img/compare/star.png\"></td>"));
    EXPECT_NE(wxString::npos, page.find("<tr><td bgcolor=#F2F2F2>Power: 75 kW</td><td bgcolor=#F2F2F2>Power: -</td>"));
    // No description: the section goes.
    EXPECT_EQ(wxString::npos, page.find("{0_Description}"));
    // Mark 1 each; mileage 0.5 against 1; power 1.5 for the first alone: sums 3 and 2 of 10.
    EXPECT_NE(wxString::npos, page.find(">Score: 30/100</font></b>"));
    EXPECT_NE(wxString::npos, page.find(">Score: 20/100</font></b>"));
    EXPECT_LT(page.find("#60945d"), page.find("#a7a0a0"));
}

TEST(FillCompare, ATotalOfZeroStillGivesFiniteScoresAndFiveStars)
{
    ComparedPair pair("150000", "100000");
    wxString page = ComparePage();
    LogCapture log;
    HtmlDetaiUpdater::FillCompare(page, &pair.first, &pair.second, 0);
    // Replacing a text with itself leaves the page as it is and returns the number of hits, so
    // this counts both score lines. The next check counts five empty stars for each of the two
    // offers.
    EXPECT_EQ(2u, page.Replace(">Score: 0/100</font></b>", ">Score: 0/100</font></b>"));
    EXPECT_EQ(10u, page.Replace("star_off.png", "star_off.png"));
}

TEST(FillCompare, DescriptionsAreEscapedAndCheckBoxesShowTheirState)
{
    ParameterBuilder gps(210, 0);
    gps.Value(1, 1, Core::ClassValue::TYPE_BOOL).Value(0, 0, Core::ClassValue::TYPE_BOOL);
    Core::CatalogItem first, second;
    AddCompared(first, gps.Get(), "1", "", gps.Get()->GetValues()[0], 7);
    AddCompared(second, gps.Get(), "0", "", gps.Get()->GetValues()[1], 7);
    // Only the first offer gets a description. One is enough to keep the section, and the second
    // side then stays empty behind the bar.
    first.GetDetailInfo()->AddExtendedItem("Description", "<b>Top</b>\r\nstate", 2);
    wxString page = ComparePage();
    LogCapture log;
    HtmlDetaiUpdater::FillCompare(page, &first, &second, 10);
    EXPECT_NE(wxString::npos,
              page.find("<td bgcolor=#F2F2F2>GPS</td><td bgcolor=#F2F2F2><font color=#b9b9b9>GPS</font></td>"));
    EXPECT_NE(wxString::npos, page.find("&lt;b&gt;Top&lt;/b&gt;<br>state|"));
}

// The real page gives the variant and the metallic paint no row of their own: cutting their
// rows logged "Did not find start '<!--301-->' in html template." at every comparison.
TEST(FillCompare, TheRealPageCutsWhatNeitherOfferHasWithoutAnError)
{
    ComparedPair pair("150000", "100000");
    wxString page = UI::ComparePageTemplate::Build();
    LogCapture log;
    HtmlDetaiUpdater::FillCompare(page, &pair.first, &pair.second, 10);
    // Comparing with an empty list, rather than checking a flag, makes a failure print the logged
    // messages themselves.
    EXPECT_EQ(std::vector<wxString>{}, log.Texts(wxLOG_Error));
    EXPECT_EQ(wxString::npos, page.find("<!--301-->"));
    EXPECT_EQ(wxString::npos, page.find("{0_301}"));
    EXPECT_NE(wxString::npos, page.find("Audi &amp; Co"));
}

/// The price cell of both sides of the real page, for two offers priced in US dollars, as
/// the list shows the same offers: through a known rate in the display currency, without
/// one in their own currency; never the converted figure beside the site's currency code.
TEST(FillCompare, PriceShowsAsTheListShowsIt)
{
    // The expected prices contain a comma as thousands separator, so the number format must not
    // depend on the machine that runs the test.
    Dravnel::Test::PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    ParameterBuilder price(8, 0);
    ParameterBuilder currency(12, 0);
    const auto offer = [&](Core::CatalogItem& item, size_t id, double amount)
    {
        item.SetId(id);
        item.SetPrice(amount);
        item.SetCurrencyId(800);
        Core::DetailInfoItem* priceLine = AddCompared(item, price.Get(), wxString::Format("%.0f", amount));
        priceLine->SetMeasureGroup(800);
        AddCompared(item, currency.Get(), "USD", "USD")->SetMeasureGroup(800);
    };
    const struct
    {
        const char* name;
        // 0.0 means that no rate is set at all. With 0.92 the prices become 5000 x 0.92 = 4600 and
        // 17500 x 0.92 = 16100.
        double rate;
        const char* first;
        const char* second;
    } cases[] = {
        {"a known rate", 0.92, "<b>Price: 4,600\xE2\x82\xAC</b>", "<b>Price: 16,100\xE2\x82\xAC</b>"},
        {"no rate", 0.0, "<b>Price: 5,000$</b>", "<b>Price: 17,500$</b>"},
    };
    for (const auto& c : cases)
    {
        Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(801);
        if (c.rate != 0.0)
            Core::ExchangeRateInfo::GetInstance()->SetRate(800, 801, c.rate);
        Core::CatalogItem first, second;
        offer(first, 1, 5000);
        offer(second, 2, 17500);
        for (Core::CatalogItem* item : {&first, &second})
        {
            // The display texts are prepared after the currency and the rate are set and before
            // the page is filled; the page is later checked against the same GetPriceText.
            Core::MeasureUI::GetInstance()->UpdateUIDetailInfo(item->GetDetailInfo(), item);
            Core::MeasureUI::GetInstance()->UpdateUICatalogItem(item, false);
        }
        wxString page = UI::ComparePageTemplate::Build();
        LogCapture log;
        HtmlDetaiUpdater::FillCompare(page, &first, &second, 10);
        EXPECT_NE(wxString::npos, page.find(wxString::FromUTF8(c.first))) << c.name;
        EXPECT_NE(wxString::npos, page.find(wxString::FromUTF8(c.second))) << c.name;
        EXPECT_NE(wxString::npos, page.find("<b>Price: " + first.GetPriceText() + "</b>")) << c.name;
        EXPECT_EQ(wxString::npos, page.find("USD")) << c.name;
        // Both singletons outlive the loop body, so without this the rate of the first case would
        // still be known in the second. The checks above use EXPECT, which lets a failing case
        // reach these calls too.
        Core::ExchangeRateInfo::Free();
        Core::MeasureUI::Free();
    }
}

} // namespace
