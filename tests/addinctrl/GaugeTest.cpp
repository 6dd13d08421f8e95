/*
 * Checks the geometry and painting of a progress gauge and the painted face of a spin button.
 * Gauges are built at an exact client size and tested in two ways: their bar rectangles as plain
 * numbers, and the pixels left when they paint on a memory bitmap instead of the screen. The spin
 * button's face is first painted on a bitmap for chosen pointer and button states, then looked for
 * in screenshots of a live control, which also gets simulated clicks. Pixel checks compare exact
 * colours, with no tolerance.
 */
#include "addinctrl/Gauge.h"

#include "addinctrl/SpinButton.h"
#include "support/GuiTest.h"
#include "support/Pixel.h"

#include <memory>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/panel.h>
#include <wx/settings.h>

using namespace Dravnel::UI::Controls;

namespace
{

// These two colours differ from each other and from the blue that Draw lays under the gauge, so a
// pixel tells whether the bar, the background or nothing was painted there.
const wxColour bar(200, 0, 0);
const wxColour fill(255, 255, 255);

using Dravnel::Test::Pixel;

/// Runs of bar-coloured pixels along row y: their start columns.
std::vector<int> BarRuns(const wxImage& image, int y)
{
    std::vector<int> starts;
    // Starting outside a run makes a bar that touches column 0 count as well.
    bool inside = false;
    for (int x = 0; x < image.GetWidth(); ++x)
    {
        const bool isBar = Pixel(image, x, y) == bar;
        if (isBar && !inside)
            starts.push_back(x);
        // A run ends at the first pixel of another colour, so two segments count separately only
        // when a gap parts them: bars on columns 2 to 15 and 18 to 31 give {2, 18}.
        inside = isBar;
    }
    return starts;
}

// Gauges become children of the fixture's frame, which deletes them along with itself; a test
// calls Destroy only to be rid of one earlier.
class GaugeTest : public Dravnel::Test::GuiTest
{
protected:
    Gauge* MakeGauge(long style, const wxSize& client, int range, int value)
    {
        auto* gauge = new Gauge(GetFrame(), wxID_ANY, range, wxPoint(0, 0), client, style);
        // The constructor's size is that of the whole window, borders included. Setting the client
        // size afterwards gives the drawing area the exact extent on which the expected numbers
        // rest.
        gauge->SetClientSize(client);
        gauge->SetBackgroundColour(fill);
        gauge->SetForegroundColour(bar);
        gauge->SetValue(value);
        return gauge;
    }

    /// The gauge drawn on a memory bitmap of its client size.
    static wxImage Draw(Gauge* gauge)
    {
        wxBitmap bitmap(gauge->GetClientSize());
        {
            // The block must close before the bitmap is read: the graphics context is destroyed
            // first, which completes its drawing, and then the DC, which lets go of the bitmap.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLUE_BRUSH);
            dc.Clear();
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            gauge->DoDraw(gc.get());
        }
        return bitmap.ConvertToImage();
    }
};

} // namespace

TEST_F(GaugeTest, BarRectanglesFollowRangeValueAndStyle)
{
    const struct
    {
        long style;
        wxSize client;
        int range;
        int value;
        // A stepped gauge 100 px wide has 16 px segments from x 1, so half the range gives three.
        // At full range six segments fill columns 1 to 96, and a seventh of zero width at 97 still
        // belongs to the result. A range of 0 gives no rectangles. Smooth gauges give one: a
        // vertical bar grows from the bottom, and value 9 in a range of 4 stops at the full 100
        // px.
        std::vector<wxRect> rects;
    } cases[] = {
        {wxGA_HORIZONTAL, {100, 30}, 100, 50, {{1, 2, 16, 26}, {17, 2, 16, 26}, {33, 2, 16, 26}}},
        {wxGA_HORIZONTAL,
         {100, 30},
         100,
         100,
         {{1, 2, 16, 26},
          {17, 2, 16, 26},
          {33, 2, 16, 26},
          {49, 2, 16, 26},
          {65, 2, 16, 26},
          {81, 2, 16, 26},
          {97, 2, 0, 26}}},
        {wxGA_HORIZONTAL, {100, 30}, 100, 0, {}},
        {wxGA_HORIZONTAL, {100, 30}, 0, 0, {}},
        {wxGA_VERTICAL | wxGA_SMOOTH, {30, 104}, 4, 1, {{2, 76, 26, 26}}},
        {wxGA_HORIZONTAL | wxGA_SMOOTH, {104, 30}, 4, 9, {{2, 2, 100, 26}}},
    };
    for (const auto& test : cases)
    {
        Gauge* gauge = MakeGauge(test.style, test.client, test.range, test.value);
        EXPECT_EQ(gauge->GetBarRects(), test.rects) << "range " << test.range << " value " << test.value;
        gauge->Destroy();
    }
}

TEST_F(GaugeTest, DrawsSegmentsBarAndFrameOnly)
{
    // Stepped: segments are inset by 1 px, the empty seventh one of a full gauge is skipped.
    Gauge* stepped = MakeGauge(wxGA_HORIZONTAL, wxSize(100, 30), 100, 100);
    // The rectangle at x 1 is 16 px wide; inset by 1 px it covers columns 2 to 15. The next starts
    // at 18, and columns 16 and 17 form the gap that BarRuns needs.
    EXPECT_EQ(BarRuns(Draw(stepped), 15), (std::vector<int>{2, 18, 34, 50, 66, 82}));
    stepped->SetValue(50);
    EXPECT_EQ(BarRuns(Draw(stepped), 15), (std::vector<int>{2, 18, 34}));

    Gauge* smooth = MakeGauge(wxGA_VERTICAL | wxGA_SMOOTH, wxSize(30, 104), 4, 1);
    const wxImage vertical = Draw(smooth);
    // The expected bar covers rows 76 to 101, so rows 78 and 100 lie just inside its two ends and
    // row 74 just above it.
    EXPECT_EQ(Pixel(vertical, 15, 78), bar);
    EXPECT_EQ(Pixel(vertical, 15, 100), bar);
    EXPECT_EQ(Pixel(vertical, 15, 74), fill);

    // With a range of 0 even a value of 5 must leave the middle unfilled, while the frame is still
    // drawn.
    Gauge* empty = MakeGauge(wxGA_HORIZONTAL, wxSize(100, 30), 0, 5);
    const wxImage frameOnly = Draw(empty);
    EXPECT_EQ(Pixel(frameOnly, 50, 15), fill);
    EXPECT_NE(Pixel(frameOnly, 50, 0), fill) << "the frame";
}

TEST_F(GaugeTest, BestClientSizeLeavesTheLengthToTheSizer)
{
    Gauge* horizontal = MakeGauge(wxGA_HORIZONTAL, wxSize(100, 30), 10, 0);
    Gauge* vertical = MakeGauge(wxGA_VERTICAL, wxSize(30, 100), 10, 0);
    // A -1 means no preference in that direction, so only the thickness is fixed: 26 px high when
    // horizontal, 50 px wide when vertical.
    EXPECT_EQ(horizontal->DoGetBestClientSize(), wxSize(-1, 26));
    EXPECT_EQ(vertical->DoGetBestClientSize(), wxSize(50, -1));
    EXPECT_FALSE(horizontal->IsVertical());
    EXPECT_TRUE(vertical->IsVertical());
}

// Needs no window, because DrawFace is static and paints on whatever DC it is given.
TEST(SpinButtonFace, HalvesPressedDisabledAndSplit)
{
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxColour white(255, 255, 255);
    const wxColour disabled(230, 230, 230);
    // Blue is laid down first and is none of the face's colours, so finding it on row 10 proves
    // that the face left the row between the halves alone.
    const wxColour marker(0, 0, 255);
    const struct
    {
        bool enabled;
        bool leftDown;
        // A half is grey only while the button is enabled, the mouse button is down and the
        // pointer is over that half. The point (40, 15) has a lower-half row but lies outside the
        // 20 px width, so neither half is pressed.
        wxPoint pointer;
        wxColour upper;
        wxColour lower;
        wxColour arrow;
    } cases[] = {
        {true, true, {10, 15}, white, grey, {0, 0, 0}},
        {true, true, {10, 4}, grey, white, {0, 0, 0}},
        {true, false, {10, 15}, white, white, {0, 0, 0}},
        {true, true, {40, 15}, white, white, {0, 0, 0}},
        {false, true, {10, 15}, disabled, disabled, {154, 154, 154}},
    };
    for (const auto& test : cases)
    {
        wxBitmap bitmap(20, 21);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(marker));
            dc.Clear();
            SpinButton::DrawFace(dc, wxRect(0, 0, 20, 21), test.enabled, test.leftDown, test.pointer);
        }
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_EQ(Pixel(image, 2, 2), test.upper);
        EXPECT_EQ(Pixel(image, 2, 17), test.lower);
        // Upper half rows 0..9 framed, row 10 untouched, lower half rows 11..20 framed.
        EXPECT_EQ(Pixel(image, 5, 9), wxColour(134, 134, 134));
        EXPECT_EQ(Pixel(image, 5, 10), marker);
        EXPECT_EQ(Pixel(image, 5, 11), wxColour(134, 134, 134));
        EXPECT_EQ(Pixel(image, 5, 20), wxColour(134, 134, 134));
        // Up arrow at (7, 3): its tip row has one pixel at x 10; the down arrow at (7, 14).
        EXPECT_EQ(Pixel(image, 10, 3), test.arrow);
        EXPECT_EQ(Pixel(image, 9, 3), test.upper);
        EXPECT_EQ(Pixel(image, 7, 14), test.arrow);
        EXPECT_EQ(Pixel(image, 10, 17), test.arrow);
    }
}

// GTK draws its spin button itself and sends the window no paint event: the face is drawn
// over the native widget, so the screen shows the program's frames, fills and arrows.
TEST_F(GaugeTest, SpinButtonShowsItsOwnFaceOnTheScreen)
{
    const struct
    {
        bool enabled;
        wxColour fill;
        wxColour arrow;
    } cases[] = {
        {true, {255, 255, 255}, {0, 0, 0}},
        {false, {230, 230, 230}, {154, 154, 154}},
    };
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.enabled);
        // On a panel: the frame would stretch a sole child over its whole client area.
        auto* page = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), GetFrame()->GetClientSize());
        auto* spin = new SpinButton(page, wxID_ANY, wxPoint(20, 20), wxDefaultSize, wxSP_VERTICAL);
        spin->Enable(test.enabled);
        Settle(GetFrame());
        const wxSize client = spin->GetClientSize();
        // The halves share what is left beside a one-row gap: a height of 21 gives 10, with the
        // upper half on rows 0 to 9 and the lower one from row half + 1 = 11.
        const int half = client.y / 2;
        const Dravnel::Test::Screenshot shot = Shoot(spin);
        shot.Save(test.enabled ? "SpinButtonEnabled" : "SpinButtonDisabled");
        EXPECT_EQ(wxColour(134, 134, 134), shot.ColourAt(client.x / 2, 0)) << "the upper frame";
        EXPECT_EQ(test.fill, shot.ColourAt(2, 2)) << "the upper half";
        EXPECT_EQ(test.fill, shot.ColourAt(2, half + 4)) << "the lower half";
        // The arrows' tips: one pixel in the middle of each half's picture row.
        EXPECT_EQ(test.arrow, shot.ColourAt(client.x / 2, half / 2 - 2)) << "the up arrow";
        // The down arrow points downwards, so its tip is 3 rows below its top. With half = 10 the
        // top is row 11 + 5 - 2 = 14 and the tip row 17, as in the bitmap test; the up arrow's tip
        // is row 5 - 2 = 3.
        EXPECT_EQ(test.arrow, shot.ColourAt(client.x / 2, half + 1 + half / 2 - 2 + 3)) << "the down arrow";
        if (test.enabled)
        {
            // The clicks are the toolkit's: the upper half counts up, the lower half down.
            spin->SetRange(0, 10);
            spin->SetValue(5);
            Click(spin, wxPoint(client.x / 2, half / 2));
            EXPECT_TRUE(WaitFor([&] { return spin->GetValue() == 6; })) << spin->GetValue();
            Click(spin, wxPoint(client.x / 2, half + 1 + half / 2));
            EXPECT_TRUE(WaitFor([&] { return spin->GetValue() == 5; })) << spin->GetValue();
            // A click near the left edge, away from the arrow, must count too: the whole half is
            // the button.
            Click(spin, wxPoint(4, half + 3));
            EXPECT_TRUE(WaitFor([&] { return spin->GetValue() == 4; })) << spin->GetValue();
            // Held over the upper half: that half turns grey.
            MoveTo(spin, wxPoint(client.x / 2, half / 2));
            Press();
            // A new screenshot is taken at every try, since the repaint follows the press only
            // after some delay.
            EXPECT_TRUE(WaitFor([&] { return Shoot(spin).ColourAt(2, 2) == grey; }));
            Release();
            EXPECT_TRUE(WaitFor([&] { return Shoot(spin).ColourAt(2, 2) == test.fill; }));
        }
        page->Destroy();
        Settle(GetFrame());
    }
}
