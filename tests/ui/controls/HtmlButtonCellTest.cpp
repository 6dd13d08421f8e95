/*
 * Exercises two kinds of button cell for HTML pages, the record one of them can be linked to, and
 * the shared pictures and colour arithmetic they rest on. Cells are built directly, without a
 * parser, on the shared g_btm pictures that the fixture sets up before each test. A state change
 * such as DrawHover is checked by drawing the cell afterwards over white and comparing it pixel by
 * pixel with the picture expected for that state. Label sizes are measured at run time in the
 * button font, so the expected numbers follow whatever font the machine has.
 */
#include "support/GuiTest.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/controls/HtmlButtonImageData.h"
#include "ui/controls/HtmlButtonLabelCell.h"
#include "ui/controls/StepColour.h"

#include <wx/dcmemory.h>
#include <wx/html/htmldefs.h>
#include <wx/html/htmlwin.h>

using namespace Dravnel::UI::Controls;

namespace
{

class HtmlButtonCellTest : public Dravnel::Test::GuiTest
{
protected:
    // Tests pass the g_btm pointers straight to cells and one test clears them to null, so the set
    // has to exist before each body runs. Calling this again while the set exists keeps the
    // pictures.
    void SetUp() override { InitBitmap(); }

    /// The label's size in the button font, measured as a parser without a window does.
    static wxSize TextSize(const wxString& label)
    {
        // Measuring text needs a memory DC with a bitmap selected; one pixel is enough because
        // nothing is drawn.
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        dc.SetFont(HtmlButtonLabelCell::GetLabelFont());
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetMultiLineTextExtent(label, &width, &height);
        return wxSize(width, height);
    }

    /// What the cell, laid out at (0, 0), draws over white, as an image.
    static wxImage Render(wxHtmlCell& cell)
    {
        // The bitmap is exactly as large as the cell, so a position left from earlier would shift
        // the drawing out of it. The cell stays at (0, 0) afterwards.
        cell.SetPos(0, 0);
        wxBitmap bitmap(cell.GetWidth(), cell.GetHeight(), 24);
        {
            // The inner block ends the DC's life and so releases the bitmap before ConvertToImage
            // reads it; a bitmap still selected into a DC may not give its final pixels.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxHtmlRenderingInfo info;
            cell.Draw(dc, 0, 0, 0, cell.GetHeight(), info);
        }
        return bitmap.ConvertToImage();
    }

    // Flattens a picture with the same depth and white background as Render, so that transparent
    // parts come out equal and both results can be compared byte by byte.
    static wxImage OverWhite(const wxBitmap& picture)
    {
        wxBitmap bitmap(picture.GetWidth(), picture.GetHeight(), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.DrawBitmap(picture, 0, 0, true);
        }
        return bitmap.ConvertToImage();
    }

    static bool SameImage(const wxImage& a, const wxImage& b)
    {
        // The sizes are compared first because std::equal reads as many bytes from b as a holds,
        // three for each pixel. Alpha is kept apart from this data and is not compared.
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    }

    static wxColour Pixel(const wxBitmap& bitmap, int x, int y)
    {
        const wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
};

} // namespace

// Each channel moves by the step and stops at 0 or 255: 10 - 20 gives 0 and 250 + 10 gives 255,
// while the other channels still move by the full step. The rows from 239 to 143 and from 223 to
// 197 are shades that the text button test below finds on the drawn button.
TEST(StepColour, ChannelsAreHeldWithinTheirRange)
{
    struct Case
    {
        wxColour colour;
        int step;
        wxColour expected;
    };
    const Case cases[] = {
        {wxColour(10, 200, 250), -20, wxColour(0, 180, 230)},
        {wxColour(10, 200, 250), 10, wxColour(20, 210, 255)},
        {wxColour(239, 239, 247), -96, wxColour(143, 143, 151)},
        {wxColour(239, 239, 247), -18, wxColour(221, 221, 229)},
        {wxColour(223, 223, 231), -26, wxColour(197, 197, 205)},
    };
    for (const Case& c : cases)
    {
        const wxColour result = wxStepColour1(c.colour, c.step, 255);
        EXPECT_EQ(c.expected, result) << c.colour.GetAsString(wxC2S_CSS_SYNTAX) << " " << c.step;
        EXPECT_EQ(255, result.Alpha());
    }
    // Black is opaque, so an alpha of 7 can come only from the third argument and not from the
    // colour passed in.
    EXPECT_EQ(7, wxStepColour1(*wxBLACK, 0, 7).Alpha());
}

TEST_F(HtmlButtonCellTest, InitBitmapMakesTheSetOnce)
{
    // The pointer is kept because an unchanged address after the second InitBitmap shows that the
    // picture was not made anew.
    wxBitmap* const price = g_btmPrice;
    ASSERT_NE(nullptr, price);
    InitBitmap();
    EXPECT_EQ(price, g_btmPrice);
    EXPECT_EQ(wxSize(115, 32), g_btmPrice->GetSize());
    EXPECT_EQ(wxSize(145, 32), g_btmPriceLong->GetSize());
    EXPECT_EQ(wxSize(33, 33), g_btmPhonePressed->GetSize());
    EXPECT_EQ(wxSize(19, 19), g_btmSmallCheckedPressed->GetSize());

    // Clearing sets the pointers back to null, and after that InitBitmap builds the set again.
    ClearHtmlButtonBitMaps();
    EXPECT_EQ(nullptr, g_btmPrice);
    EXPECT_EQ(nullptr, g_btmSmallCheckedPressed);
    InitBitmap();
    EXPECT_NE(nullptr, g_btmSmallCheckedPressed);
}

TEST_F(HtmlButtonCellTest, CellsCarryTheirRunTimeClassNames)
{
    // These cells live on the stack, which works only because they are in no container: a
    // wxHtmlContainerCell deletes its children.
    HtmlButtonImageCell image(nullptr, g_btmPhone, g_btmPhoneHover, g_btmPhonePressed, wxHTML_ALIGN_BOTTOM);
    HtmlButtonLabelCell label(nullptr, "OK", 1, *wxWHITE, 60, wxHTML_ALIGN_BOTTOM);
    // wxClassInfo returns wxChar strings, hence the wide literals.
    EXPECT_STREQ(L"HtmlButtonImageCell", image.GetClassInfo()->GetClassName());
    EXPECT_STREQ(L"HtmlButtonLabelCell", label.GetClassInfo()->GetClassName());
    EXPECT_STREQ(L"HtmlButtonCell", image.GetClassInfo()->GetBaseClassName1());
    EXPECT_TRUE(label.IsKindOf(wxCLASSINFO(HtmlButtonCell)));
}

// A label wider than the asked width makes the button as wide as the text plus 15. A label that
// fits, even exactly, leaves the asked width alone, as the third case shows by asking for the
// text's own width. The height is the text's plus 10 whatever the width.
TEST_F(HtmlButtonCellTest, TextButtonWidthFollowsItsLabel)
{
    const wxString narrow = "Go";
    const wxString wide = "Show every offer of this seller now";
    // The table relies on one label being narrower and one wider than 160 in the current font, so
    // this is settled before any cell is made.
    ASSERT_LT(TextSize(narrow).x, 160);
    ASSERT_GT(TextSize(wide).x, 160);
    struct Case
    {
        wxString label;
        int width;
        int expected;
    };
    const Case cases[] = {
        {narrow, 160, 160},
        {wide, 160, TextSize(wide).x + 15},
        {wide, TextSize(wide).x, TextSize(wide).x},
    };
    for (const Case& c : cases)
    {
        HtmlButtonLabelCell cell(nullptr, c.label, 7, *wxWHITE, c.width, wxHTML_ALIGN_BOTTOM);
        EXPECT_EQ(c.expected, cell.GetWidth()) << c.label;
        EXPECT_EQ(TextSize(c.label).y + 10, cell.GetHeight());
        // The picture of a look is one pixel larger than the cell in both directions.
        EXPECT_EQ(wxSize(cell.GetWidth() + 1, cell.GetHeight() + 1),
                  cell.GetLookBitmap(HtmlButtonCell::LOOK_PRESSED).GetSize());
        EXPECT_EQ(7, cell.GetId());
    }
}

TEST_F(HtmlButtonCellTest, TextButtonMeasuresOnItsWindowAsWithout)
{
    // The frame deletes its child windows, so the test does not delete this one.
    auto* window = new wxHtmlWindow(GetFrame());
    HtmlButtonLabelCell onWindow(window, "Print", 3, *wxWHITE, 20, wxHTML_ALIGN_CENTER);
    HtmlButtonLabelCell without(nullptr, "Print", 3, *wxWHITE, 20, wxHTML_ALIGN_CENTER);
    EXPECT_EQ(without.GetWidth(), onWindow.GetWidth());
    EXPECT_EQ(without.GetHeight(), onWindow.GetHeight());
    // Centre alignment puts half the height, rounded down, below the baseline.
    EXPECT_EQ(onWindow.GetHeight() / 2, onWindow.GetDescent());
}

// A single ampersand is taken out and the index of the letter after it is kept, so "&Call" gives
// "Call" and 0. A doubled one stands for a literal ampersand and marks no letter, which leaves the
// index at -1.
TEST_F(HtmlButtonCellTest, MnemonicIsRemovedFromTheLabelAndUnderlined)
{
    HtmlButtonLabelCell marked(nullptr, "&Call", 1, *wxWHITE, 100, wxHTML_ALIGN_BOTTOM);
    HtmlButtonLabelCell plain(nullptr, "Call", 1, *wxWHITE, 100, wxHTML_ALIGN_BOTTOM);
    HtmlButtonLabelCell ampersand(nullptr, "Fish && Chips", 1, *wxWHITE, 100, wxHTML_ALIGN_BOTTOM);
    EXPECT_EQ("Call", marked.GetLabel());
    EXPECT_EQ(0, marked.GetAccelIndex());
    EXPECT_EQ(-1, plain.GetAccelIndex());
    EXPECT_EQ("Fish & Chips", ampersand.GetLabel());
    EXPECT_EQ(-1, ampersand.GetAccelIndex());

    // The underline is the only difference: dark pixels under the first letter.
    const wxImage withLine = marked.GetLookBitmap(HtmlButtonCell::LOOK_NORMAL).ConvertToImage();
    const wxImage without = plain.GetLookBitmap(HtmlButtonCell::LOOK_NORMAL).ConvertToImage();
    ASSERT_EQ(withLine.GetSize(), without.GetSize());
    // The start values lie outside the picture on opposite sides, so the first differing pixel
    // sets both, and lastDifferent stays at -1 if the two images are equal.
    int firstDifferent = withLine.GetWidth();
    int lastDifferent = -1;
    for (int y = 0; y < withLine.GetHeight(); ++y)
        for (int x = 0; x < withLine.GetWidth(); ++x)
            if (withLine.GetRed(x, y) != without.GetRed(x, y))
            {
                firstDifferent = std::min(firstDifferent, x);
                lastDifferent = std::max(lastDifferent, x);
            }
    ASSERT_GE(lastDifferent, 0);
    // An underline below one letter is short compared with the button; a difference spread over a
    // quarter of the width would mean that the text itself had moved.
    EXPECT_LT(lastDifferent - firstDifferent, marked.GetWidth() / 4);
    EXPECT_LT(firstDifferent, marked.GetWidth() / 2);
}

TEST_F(HtmlButtonCellTest, TextButtonLooksShadeAsTheirState)
{
    // An empty label keeps text pixels out of the middle column, so the samples show only the
    // button's own shading.
    HtmlButtonLabelCell cell(nullptr, "", 1, *wxWHITE, 80, wxHTML_ALIGN_BOTTOM);
    const int middle = cell.GetWidth() / 2;
    // Just inside the top border, and just above the bottom one.
    const int top = 2;
    const int bottom = cell.GetHeight() - 2;
    const wxColour normalTop = Pixel(cell.GetLookBitmap(HtmlButtonCell::LOOK_NORMAL), middle, top);
    const wxColour hoverTop = Pixel(cell.GetLookBitmap(HtmlButtonCell::LOOK_HOVER), middle, top);
    const wxColour pressedTop = Pixel(cell.GetLookBitmap(HtmlButtonCell::LOOK_PRESSED), middle, top);
    const wxColour pressedBottom = Pixel(cell.GetLookBitmap(HtmlButtonCell::LOOK_PRESSED), middle, bottom);
    // Hover is lighter than normal and pressed is darker. Pressed also darkens downwards, from
    // about 223 to about 197. The tolerances leave room for the shade changing between the edge
    // and the sampled line.
    EXPECT_NEAR(239, normalTop.Red(), 4);
    EXPECT_NEAR(254, hoverTop.Red(), 4);
    EXPECT_NEAR(223, pressedTop.Red(), 5);
    EXPECT_NEAR(197, pressedBottom.Red(), 5);
    // The border, and the background outside the rounded corner.
    EXPECT_NEAR(143, Pixel(cell.GetLookBitmap(HtmlButtonCell::LOOK_NORMAL), middle, 0).Red(), 20);
    EXPECT_EQ(*wxWHITE, Pixel(cell.GetLookBitmap(HtmlButtonCell::LOOK_NORMAL), 0, 0));
}

TEST_F(HtmlButtonCellTest, PictureButtonSizeAndDescent)
{
    struct Case
    {
        int align;
        int descent;
    };
    // The descent is the part of the 33 pixels below the baseline: none for bottom, 33 / 2 = 16
    // for centre and all 33 for top.
    for (const Case& c : {Case{wxHTML_ALIGN_BOTTOM, 0}, Case{wxHTML_ALIGN_CENTER, 16}, Case{wxHTML_ALIGN_TOP, 33}})
    {
        HtmlButtonImageCell cell(nullptr, g_btmRestore, g_btmRestoreHover, g_btmRestorePressed, c.align);
        EXPECT_EQ(33, cell.GetWidth());
        EXPECT_EQ(33, cell.GetHeight());
        EXPECT_EQ(c.descent, cell.GetDescent()) << c.align;
    }
    // Pictures of different sizes show where the measures come from: the width is the normal
    // picture's 115, but the height is 19 and not that picture's 32, so it follows the hover
    // picture.
    HtmlButtonImageCell mixed(nullptr, g_btmPrice, g_btmSmallDelete, nullptr, wxHTML_ALIGN_BOTTOM);
    EXPECT_EQ(115, mixed.GetWidth());
    EXPECT_EQ(19, mixed.GetHeight());
}

// DrawHover, DrawPressed and DrawRestore paint on the given DC and also change which picture later
// Draw calls use. Render checks this second effect; what lands on the scratch bitmap is not looked
// at.
TEST_F(HtmlButtonCellTest, PictureButtonDrawsTheLookOfItsState)
{
    HtmlButtonImageCell cell(nullptr, g_btmEdit, g_btmEditHover, g_btmEditPressed, wxHTML_ALIGN_BOTTOM);
    wxBitmap scratch(40, 40);
    wxMemoryDC dc(scratch);
    EXPECT_TRUE(SameImage(OverWhite(*g_btmEdit), Render(cell)));
    cell.DrawHover(dc, 0, 0);
    EXPECT_TRUE(SameImage(OverWhite(*g_btmEditHover), Render(cell)));
    cell.DrawPressed(dc, 0, 0);
    EXPECT_TRUE(SameImage(OverWhite(*g_btmEditPressed), Render(cell)));
    cell.DrawRestore(dc, 0, 0);
    EXPECT_TRUE(SameImage(OverWhite(*g_btmEdit), Render(cell)));
}

// After ShowHover the hover picture is what DrawRestore returns to. With a null pressed picture
// DrawPressed leaves the current look, so all three renderings are the same.
TEST_F(HtmlButtonCellTest, ShownHoverIsTheNormalLookAndAMissingPressedPictureKeepsIt)
{
    HtmlButtonImageCell cell(nullptr, g_btmFavorite, g_btmFavoriteHover, nullptr, wxHTML_ALIGN_BOTTOM);
    cell.ShowHover();
    wxBitmap scratch(40, 40);
    wxMemoryDC dc(scratch);
    EXPECT_TRUE(SameImage(OverWhite(*g_btmFavoriteHover), Render(cell)));
    cell.DrawPressed(dc, 0, 0);
    EXPECT_TRUE(SameImage(OverWhite(*g_btmFavoriteHover), Render(cell)));
    cell.DrawRestore(dc, 0, 0);
    EXPECT_TRUE(SameImage(OverWhite(*g_btmFavoriteHover), Render(cell)));
}

TEST_F(HtmlButtonCellTest, LinkedRecordFollowsTheCell)
{
    HtmlButtonImageCell cell(nullptr, g_btmCall, g_btmCallHover, g_btmCallPressed, wxHTML_ALIGN_BOTTOM);
    cell.SetButtonAction(HtmlButtonAction::Call);
    cell.SetPos(40, 7);
    HtmlButtonImageData data;
    // Linking fills the record at once with the cell's action, pictures, size and position. Later
    // draws write to it again through the cell, so the record must outlive them.
    cell.SetSynchData(&data);
    EXPECT_EQ(HtmlButtonAction::Call, data.m_action);
    EXPECT_EQ(g_btmCallPressed, data.m_pressed);
    EXPECT_EQ(19, data.m_width);
    EXPECT_EQ(40, data.m_x);
    EXPECT_EQ(7, data.m_y);

    // A draw brings the record to where the page put the cell.
    wxHtmlRenderingInfo info;
    wxBitmap page(100, 50);
    wxMemoryDC pageDc(page);
    cell.SetPos(50, 9);
    cell.Draw(pageDc, 0, 0, 0, 50, info);
    EXPECT_EQ(50, data.m_x);
    EXPECT_EQ(9, data.m_y);

    wxBitmap target(80, 40);
    wxMemoryDC dc(target);
    // The record can draw by itself, and m_restored tells whether its normal look was the last one
    // drawn.
    data.DrawHover(dc, 0, 0);
    EXPECT_FALSE(data.m_restored);
    data.DrawRestore(dc, 0, 0);
    EXPECT_TRUE(data.m_restored);
}

TEST_F(HtmlButtonCellTest, EmptyRecordDrawsNothing)
{
    HtmlButtonImageData data;
    wxBitmap target(20, 20, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        data.DrawRestore(dc, 0, 0);
        data.DrawHover(dc, 0, 0);
        data.DrawPressed(dc, 0, 0);
    }
    // Without pictures DrawRestore does not set the flag, unlike on the linked record above.
    EXPECT_FALSE(data.m_restored);
    EXPECT_EQ(*wxWHITE, Pixel(target, 10, 10));
}
