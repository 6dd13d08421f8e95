/*
 * Draws controls with a Renderer into small in-memory pictures and compares single pixels with the
 * expected colours. Each test hands Drawn a lambda that paints on a wxMemoryDC, then reads the
 * returned wxImage with Pixel at points on an edge, just inside it or just outside. The pictures
 * start out magenta, so a pixel that is still magenta was not painted. Near allows for softened
 * outlines; the other colours are compared exactly or within two steps of a channel.
 */
#include "ui/controls/Renderer.h"

#include "support/GuiTest.h"
#include "support/Pixel.h"
#include "ui/artwork/Artwork.h"

#include <wx/dcmemory.h>

using Dravnel::UI::Controls::Renderer;

namespace
{

using Dravnel::Test::Pixel;

/// Whether the colours differ by at most a few steps: cairo may soften one-pixel lines.
bool Near(const wxColour& expected, const wxColour& actual)
{
    // The three channel differences are added up: (190, 195, 204) against (186, 191, 200) gives 12
    // and passes, while ten steps off in each channel gives 30 and fails.
    return std::abs(expected.Red() - actual.Red()) + std::abs(expected.Green() - actual.Green()) +
               std::abs(expected.Blue() - actual.Blue()) <=
           24;
}

/// Draws into a 40 x 30 picture over magenta and returns it.
template <typename Draw> wxImage Drawn(Draw draw)
{
    wxBitmap bitmap(40, 30, 24);
    {
        // The inner block ends the DC's life before the conversion, because the bitmap has to be
        // released from the memory DC before its pixels are read.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

class RendererTest : public Dravnel::Test::GuiTest
{
protected:
    Renderer m_renderer;
};

} // namespace

TEST_F(RendererTest, SelectionFillByFocus)
{
    struct Case
    {
        int flags;
        wxColour fill;
    };
    // Focus only changes the colour of a selected item. Without the selected flag nothing is
    // painted, so the last two cases expect the magenta background.
    const std::vector<Case> cases = {{wxCONTROL_SELECTED | wxCONTROL_FOCUSED, wxColour(129, 152, 177)},
                                     {wxCONTROL_SELECTED, wxColour(199, 206, 214)},
                                     {wxCONTROL_FOCUSED, wxColour(255, 0, 255)},
                                     {0, wxColour(255, 0, 255)}};
    for (const Case& c : cases)
    {
        const wxImage image =
            Drawn([&](wxDC& dc) { m_renderer.DrawItemSelectionRect(GetFrame(), dc, wxRect(0, 0, 40, 30), c.flags); });
        EXPECT_EQ(c.fill, Pixel(image, 20, 15)) << "flags " << c.flags;
        // The corner is checked as well as the middle: the fill reaches the edge of the rectangle
        // without a border of another colour.
        EXPECT_EQ(c.fill, Pixel(image, 0, 0)) << "flags " << c.flags;
    }
}

TEST_F(RendererTest, HeaderGradientAndOutlineWhateverTheFlags)
{
    // The casts give the braced list a single element type, which the range loop needs to deduce
    // it.
    for (const int flags : {0, int(wxCONTROL_PRESSED), int(wxCONTROL_CURRENT)})
    {
        const wxImage image = Drawn(
            [&](wxDC& dc) { EXPECT_EQ(0, m_renderer.DrawHeaderButton(GetFrame(), dc, wxRect(0, 0, 30, 20), flags)); });
        const wxColour outline(186, 191, 200);
        EXPECT_TRUE(Near(outline, Pixel(image, 0, 0)));
        EXPECT_TRUE(Near(outline, Pixel(image, 15, 0)));
        EXPECT_TRUE(Near(outline, Pixel(image, 30, 10))) << "the right edge is at x + w";
        // The bottom edge lies inside the rectangle, at 0 + 20 - 1 = 19, whereas the right edge is
        // one column past it, at 0 + 30 = 30.
        EXPECT_TRUE(Near(outline, Pixel(image, 15, 19)));
        EXPECT_TRUE(Near(outline, Pixel(image, 0, 10)));
        // Light at the top, darker towards the bottom.
        const wxColour top = Pixel(image, 15, 1);
        // Rows 1 and 18 are the first and last between the outline rows 0 and 19, so they show the
        // two ends of the gradient.
        const wxColour bottom = Pixel(image, 15, 18);
        EXPECT_NEAR(239, top.Red(), 2);
        EXPECT_NEAR(247, top.Blue(), 2);
        EXPECT_NEAR(222, bottom.Red(), 2);
        EXPECT_NEAR(231, bottom.Blue(), 2);
        EXPECT_EQ(wxColour(255, 0, 255), Pixel(image, 31, 10));
    }
    EXPECT_EQ(wxColour(222, 222, 231), GetFrame()->GetBackgroundColour());
    EXPECT_EQ(wxColour(79, 79, 81), GetFrame()->GetForegroundColour());
}

TEST_F(RendererTest, FourCheckBoxLooks)
{
    EXPECT_EQ(wxSize(13, 13), m_renderer.GetCheckBoxSize(GetFrame()));
    struct Case
    {
        int flags;
        wxColour frame;
        wxColour inside;
        bool tick;
    };
    const wxColour tick(51, 51, 51);
    const std::vector<Case> cases = {{wxCONTROL_CHECKED, wxColour(184, 184, 184), *wxWHITE, true},
                                     {0, wxColour(184, 184, 184), *wxWHITE, false},
                                     {wxCONTROL_CHECKED | wxCONTROL_DISABLED, *wxWHITE, wxColour(227, 227, 227), true},
                                     {wxCONTROL_DISABLED, *wxWHITE, wxColour(227, 227, 227), false}};
    for (const Case& c : cases)
    {
        // Drawn at the rectangle's corner, whatever its size.
        const wxImage image =
            Drawn([&](wxDC& dc) { m_renderer.DrawCheckBox(GetFrame(), dc, wxRect(5, 4, 30, 20), c.flags); });
        EXPECT_EQ(c.frame, Pixel(image, 5, 4)) << c.flags;
        // A box of 13 x 13 pixels from (5, 4) ends at (5 + 12, 4 + 12) = (17, 16); column 18 is
        // already outside and must stay magenta.
        EXPECT_EQ(c.frame, Pixel(image, 17, 16)) << c.flags;
        EXPECT_EQ(c.inside, Pixel(image, 6, 5)) << c.flags;
        EXPECT_EQ(c.tick, Pixel(image, 5 + 5, 4 + 9) == tick) << c.flags;
        EXPECT_EQ(wxColour(255, 0, 255), Pixel(image, 18, 4)) << c.flags;
    }
}

TEST_F(RendererTest, TreeExpandersAndTextFrame)
{
    const wxImage expanded = Drawn(
        [&](wxDC& dc) { m_renderer.DrawTreeItemButton(GetFrame(), dc, wxRect(2, 3, 11, 11), wxCONTROL_EXPANDED); });
    const wxImage collapsed =
        Drawn([&](wxDC& dc) { m_renderer.DrawTreeItemButton(GetFrame(), dc, wxRect(2, 3, 11, 11), 0); });
    // Pointing down: wide at the top row of the triangle; pointing right: wide at the left.
    EXPECT_EQ(wxColour(85, 85, 85), Pixel(expanded, 2 + 2, 3 + 3));
    EXPECT_EQ(wxColour(85, 85, 85), Pixel(expanded, 2 + 8, 3 + 3));
    EXPECT_EQ(wxColour(85, 85, 85), Pixel(collapsed, 2 + 3, 3 + 2));
    EXPECT_EQ(wxColour(85, 85, 85), Pixel(collapsed, 2 + 3, 3 + 8));
    // The point at offset (8, 3) is an end of the downward triangle's top row, so it tells the two
    // directions apart.
    EXPECT_NE(wxColour(85, 85, 85), Pixel(collapsed, 2 + 8, 3 + 3));

    const wxImage text = Drawn(
        [&](wxDC& dc)
        {
            // A white brush makes a painted inside distinguishable from the magenta around it.
            dc.SetBrush(*wxWHITE_BRUSH);
            m_renderer.DrawTextCtrl(GetFrame(), dc, wxRect(1, 1, 20, 10));
        });
    EXPECT_TRUE(Near(wxColour(134, 134, 134), Pixel(text, 10, 1)));
    // Column 20 is the last one inside the rectangle, 1 + 20 - 1, unlike the header's right edge.
    EXPECT_TRUE(Near(wxColour(134, 134, 134), Pixel(text, 20, 5)));
    EXPECT_EQ(*wxWHITE, Pixel(text, 10, 5));
}
