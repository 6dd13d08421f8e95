#include "ui/controls/AggregateFooterCtrl.h"

#include "data/ExchangeRateInfo.h"
#include "data/PinnedLocale.h"
#include "support/GuiTest.h"
#include "support/TextFit.h"

#include <wx/intl.h>

using namespace Dravnel::UI::Controls;

namespace
{

const wxColour background(128, 133, 142);
const wxColour squares[] = {{52, 113, 48}, {106, 128, 155}, {185, 0, 9}};

class AggregateFooterCtrlTest : public Dravnel::Test::GuiTest
{
protected:
    AggregateFooterCtrlTest()
    {
        SetFrameClientSize(wxSize(1000, 24));
        m_footer = new AggregateFooterCtrl(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(1000, 24));
        Pump();
    }

    /// The x of the first column at or right of `from` that shows anything but the strip's
    /// background and the legend squares.
    static int FirstText(const Dravnel::Test::Screenshot& shot, int from)
    {
        for (int x = from; x < 1000; ++x)
            for (int y = 2; y < 22; ++y)
            {
                const wxColour colour = shot.ColourAt(x, y);
                if (colour != background && colour != wxColour(182, 182, 182) && colour != squares[0] &&
                    colour != squares[1] && colour != squares[2])
                    return x;
            }
        return -1;
    }

    /// The left edges of the legend squares: one left of their inside's first column.
    static std::vector<int> SquareLefts(const Dravnel::Test::Screenshot& shot)
    {
        std::vector<int> lefts;
        for (const wxColour& colour : squares)
        {
            int left = -1;
            for (int x = 0; x < 1000 && left < 0; ++x)
                for (int y = 0; y < 24 && left < 0; ++y)
                    if (shot.ColourAt(x, y) == colour)
                        left = x - 1;
            if (left >= 0)
                lefts.push_back(left);
        }
        return lefts;
    }

    AggregateFooterCtrl* m_footer = nullptr;
};

TEST_F(AggregateFooterCtrlTest, FiguresShowAsPricesAndMomentsShowElsewhere)
{
    Dravnel::Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(800);
    Dravnel::Core::AggregateInformation information;
    information.count = 4;
    information.pricedCount = 3;
    information.minimumPrice = 10000;
    information.middlePrice = (10000 + 12000 + 17000) / 3.0;
    information.maximumPrice = 17000;
    information.valid = true;
    const wxDateTime searched(17, wxDateTime::Dec, 2026, 14, 5, 9);
    const struct
    {
        const char* name;
        wxLanguage language;
        bool searchedOnce;
        int64_t priced;
        std::vector<wxString> values;
    } cases[] = {
        // One decimal place and the locale's separators, the sign right after the figure; the
        // time of the last search in the locale's date and time ("%c"; filled in below, under
        // the locale).
        {"English", wxLANGUAGE_ENGLISH_US, true, 3, {"", "4", "10,000.0$", "13,000.0$", "17,000.0$"}},
        {"German", wxLANGUAGE_GERMAN, true, 3, {"", "4", "10.000,0$", "13.000,0$", "17.000,0$"}},
        {"no search ran yet", wxLANGUAGE_ENGLISH_US, false, 3, {"-", "4", "10,000.0$", "13,000.0$", "17,000.0$"}},
        {"no price in the display currency", wxLANGUAGE_ENGLISH_US, false, 0, {"-", "4", "-", "-", "-"}},
    };
    for (const auto& c : cases)
    {
        Dravnel::Test::PinnedLocale locale(c.language);
        information.lastSearch = c.searchedOnce ? searched : wxDateTime();
        information.pricedCount = c.priced;
        m_footer->SetInformation(information);
        std::vector<wxString> values;
        for (const auto& [label, value] : m_footer->GetItems())
            values.push_back(value);
        std::vector<wxString> expected = c.values;
        if (c.searchedOnce)
        {
            expected[0] = searched.Format("%c");
            EXPECT_TRUE(expected[0].Contains("2026")) << expected[0];
        }
        EXPECT_EQ(expected, values) << c.name;
    }
    Dravnel::Core::ExchangeRateInfo::Free();
}

TEST_F(AggregateFooterCtrlTest, NewFooterShowsNoFigures)
{
    const Dravnel::Core::AggregateInformation& information = m_footer->GetInformation();
    EXPECT_FALSE(information.valid);
    EXPECT_EQ(0, information.count);
    Settle(m_footer);
    const Dravnel::Test::Screenshot shot = Shoot(m_footer);
    EXPECT_EQ(background, shot.ColourAt(2, 2));
    size_t light = 0;
    for (int x = 0; x < 1000; ++x)
        for (int y = 0; y < 24; ++y)
            light += shot.ColourAt(x, y).GetLuminance() > 0.9 ? 1 : 0;
    EXPECT_GT(light, 50u);
}

TEST_F(AggregateFooterCtrlTest, HighlightAddsTheLegendSquares)
{
    Dravnel::Core::AggregateInformation information;
    information.count = 3;
    information.minimumPrice = 10000;
    information.middlePrice = 13000;
    information.maximumPrice = 17000;
    information.valid = true;
    m_footer->SetInformation(information);
    Settle(m_footer);
    const Dravnel::Test::Screenshot plain = Shoot(m_footer);
    for (const wxColour& colour : squares)
        EXPECT_EQ(0u, plain.CountColour(wxRect(0, 0, 1000, 24), colour));

    m_footer->UseHighlight(true);
    Settle(m_footer);
    const Dravnel::Test::Screenshot legend = Shoot(m_footer);
    const std::vector<int> lefts = SquareLefts(legend);
    ASSERT_EQ(3u, lefts.size());
    int shift = 0;
    for (size_t i = 0; i < 3; ++i)
    {
        // The square's inside is 9 x 9 in its colour, framed in grey.
        EXPECT_EQ(81u, legend.CountColour(wxRect(0, 0, 1000, 24), squares[i])) << i;
        // Without the squares the label stood where the square stands now (less the squares
        // before it); with them it stands 15 pixels further right for each square up to it.
        const int labelWithout = FirstText(plain, lefts[i] - shift - 1);
        EXPECT_LT(labelWithout - (lefts[i] - shift), 4) << i;
        shift += 15;
        EXPECT_EQ(labelWithout + shift, FirstText(legend, lefts[i] + 11)) << i;
    }
}

TEST_F(AggregateFooterCtrlTest, NarrowStripWrapsBetweenItemsAndAsksForTheirLines)
{
    // A strip narrower than its items cut the last figures off; it wraps between items now
    // and its best height holds every line.
    Dravnel::Core::AggregateInformation information;
    information.count = 1234;
    information.pricedCount = 1234;
    information.minimumPrice = 1900;
    information.middlePrice = 17028;
    information.maximumPrice = 137900;
    information.valid = true;
    information.lastSearch = wxDateTime(17, wxDateTime::Dec, 2026, 14, 5, 9);
    m_footer->SetInformation(information);
    m_footer->UseHighlight(true);
    EXPECT_EQ(AggregateFooterCtrl::LineHeight, m_footer->GetBestHeight(1000));
    for (int width : {1000, 520, 300, 120})
    {
        const int height = m_footer->GetBestHeight(width);
        EXPECT_EQ(0, height % AggregateFooterCtrl::LineHeight) << width;
        Dravnel::Test::TextRecordingDC dc(wxSize(width, height));
        m_footer->Draw(dc, wxSize(width, height));
        std::vector<Dravnel::Test::TextFitCheck::Placed> texts;
        for (const Dravnel::Test::DrawnText& text : dc.GetTexts())
            texts.push_back({text.text, text.rect, wxRect(0, 0, width, height)});
        EXPECT_EQ(10u, texts.size()) << width;
        Dravnel::Test::TextFitCheck check;
        // The narrowest strip is narrower than the longest item, which stands alone and is cut.
        if (width > 120)
        {
            check.CheckPlaced(wxString::Format("%d wide", width), m_footer, texts);
            EXPECT_TRUE(check.GetFaults().empty()) << check.Report();
        }
        else
            EXPECT_EQ(5 * AggregateFooterCtrl::LineHeight, height);
    }
    EXPECT_GT(m_footer->GetBestHeight(520), AggregateFooterCtrl::LineHeight);
}

} // namespace
