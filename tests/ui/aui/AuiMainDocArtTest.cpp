/*
 * Checks the pane art by its pixels: a button is painted into an off-screen bitmap and compared
 * with a second bitmap on which the wanted picture is drawn directly. DrawButton and Expected
 * therefore have to prepare the same surface, grey and of the slot's size, or the comparison fails
 * for reasons outside the art. Button states reach the art as a hash from button id to state
 * number, handed over before the drawing. The later tests read metrics and colours, scan a drawn
 * caption for its text colour, and cut text to widths measured on the same device context.
 */
#include "ui/aui/AuiMainDocArt.h"

#include "support/Screenshot.h"
#include "ui/artwork/Artwork.h"
#include "ui/aui/wxAuiChopText.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

using namespace Dravnel::UI;

namespace
{

// Equal to the pane button size and the caption size that SettingsAndSlots expects, so a button is
// drawn in its normal proportions.
const wxRect slot(0, 0, 30, 33);

/// What the art draws for one button into a 30 x 33 slot over grey.
wxImage DrawButton(AuiMainDocArt& art, int id, int buttonState, wxAuiPaneInfo& pane)
{
    wxBitmap bitmap(slot.GetSize(), 24);
    {
        // The inner block ends the DC's life, and with it the selection of the bitmap, before
        // ConvertToImage reads the pixels.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxGREY_BRUSH);
        dc.Clear();
        art.DrawPaneButton(dc, nullptr, id, buttonState, slot, pane);
    }
    return bitmap.ConvertToImage();
}

/// The picture centred in the slot over grey, as the art should draw it.
wxImage Expected(const char* picture)
{
    wxBitmap bitmap(slot.GetSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxGREY_BRUSH);
        dc.Clear();
        if (picture)
        {
            const wxBitmap look = Artwork::GetBitmap("AuiMainDocArt", picture);
            // The halves are cut to whole pixels one by one, and the art has to round the same
            // way: a picture 23 px wide starts at 15 - 11 = 4, not at (30 - 23) / 2 = 3.
            dc.DrawBitmap(look, slot.width / 2 - look.GetWidth() / 2, slot.height / 2 - look.GetHeight() / 2, true);
        }
    }
    return bitmap.ConvertToImage();
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    // The sizes come first because std::equal knows only where the second buffer starts and would
    // read past its end if b were smaller. A pixel is three bytes; alpha is not compared.
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

struct PictureCase
{
    int id;
    // Goes into the art's hash for the id, while buttonState is the wxAUI mouse state passed to
    // the draw call.
    int state;
    int buttonState;
    /// The expected picture; null for an empty slot.
    const char* picture;
    /// Whether the pane's enabled-button flag is set after drawing.
    bool enabled;
};

} // namespace

TEST(AuiMainDocArt, ChoosesTheLookByStateAndMouse)
{
    // The same state can look different by id: 32 gives the pressed picture for ID_EXT_FILTER but
    // the active one for ID_EXT_PRINT, and 8 gives an inactive picture for ID_EXT_DELETE but an
    // empty slot for ID_EXT_SEARCH. 96 is 32 + 64 and has a picture of its own.
    const std::vector<PictureCase> cases = {
        {ID_EXT_DELETE, 0, 0, "active_delete_png", true},
        {ID_EXT_DELETE, 8, 0, "inactive_delete_png", false},
        {ID_EXT_DELETE, 8, wxAUI_BUTTON_STATE_PRESSED, "inactive_delete_png", false},
        {ID_EXT_DELETE, 0, wxAUI_BUTTON_STATE_PRESSED, "pressed_delete_png", true},
        {ID_EXT_PRINT, 32, 0, "active_print_png", true},
        {ID_EXT_SEPARATOR1, 8, 0, "separator_png", false},
        {ID_EXT_SEPARATOR2, 0, 0, nullptr, true},
        {ID_EXT_FILTER, 0, 0, "active_filter_png", true},
        {ID_EXT_FILTER, 0, wxAUI_BUTTON_STATE_PRESSED, "pressed_filter_png", true},
        {ID_EXT_FILTER, 32, 0, "pressed_filter_png", true},
        {ID_EXT_FILTER, 64, 0, "activeset_filter_png", true},
        {ID_EXT_FILTER, 64, wxAUI_BUTTON_STATE_PRESSED, "activeset_filter_png", true},
        {ID_EXT_SEARCH, 96, 0, "pressedset_search_png", true},
        {ID_EXT_SEARCH, 96, wxAUI_BUTTON_STATE_PRESSED, "pressedset_search_png", true},
        {ID_EXT_SEARCH, 8, 0, nullptr, false},
        {ID_EXT_CLOSE, 16, 0, nullptr, false},
    };
    for (const PictureCase& c : cases)
    {
        // Art and pane are new for each case, since a press changes the stored states and the pane
        // keeps the flag set by a drawing.
        AuiMainDocArt art;
        ExtendedButtonStateHash states{{c.id, c.state}};
        art.UpdateExtendedButtonsState(&states);
        wxAuiPaneInfo pane;
        EXPECT_TRUE(SameImage(Expected(c.picture), DrawButton(art, c.id, c.buttonState, pane)))
            << c.id << " in state " << c.state << " with mouse " << c.buttonState;
        if (c.state != EXT_BUTTON_HIDDEN)
        {
            EXPECT_EQ(c.enabled, pane.HasFlag(wxAuiPaneInfo::buttonCustom1)) << c.id << " in state " << c.state;
        }
    }
}

TEST(AuiMainDocArt, PressingAnyButtonUntogglesAllUntilTheNextUpdate)
{
    AuiMainDocArt art;
    ExtendedButtonStateHash states{{ID_EXT_DELETE, 0}, {ID_EXT_FILTER, 32}, {ID_EXT_SEARCH, 96}};
    art.UpdateExtendedButtonsState(&states);
    wxAuiPaneInfo pane;
    // The press takes 32 off the two other buttons: the filter goes from 32 to 0 and the search
    // from 96 to 64.
    DrawButton(art, ID_EXT_DELETE, wxAUI_BUTTON_STATE_PRESSED, pane);
    EXPECT_EQ(0, art.GetExtendedButtonsState().at(ID_EXT_FILTER));
    EXPECT_EQ(64, art.GetExtendedButtonsState().at(ID_EXT_SEARCH));
    EXPECT_TRUE(SameImage(Expected("active_filter_png"), DrawButton(art, ID_EXT_FILTER, 0, pane)));

    // An update merges: ids it leaves out keep their states.
    ExtendedButtonStateHash update{{ID_EXT_FILTER, 32}};
    art.UpdateExtendedButtonsState(&update);
    EXPECT_EQ(32, art.GetExtendedButtonsState().at(ID_EXT_FILTER));
    // Still the 64 left by the press, not the 96 it began with, because the update does not name
    // this id.
    EXPECT_EQ(64, art.GetExtendedButtonsState().at(ID_EXT_SEARCH));
    EXPECT_EQ(0, art.GetExtendedButtonsState().at(ID_EXT_DELETE));
}

TEST(AuiMainDocArt, HoverBoxOnlyOverAnEnabledButton)
{
    AuiMainDocArt art;
    ExtendedButtonStateHash states{{ID_EXT_PRINT, 0}, {ID_EXT_COMPARE, 8}};
    art.UpdateExtendedButtonsState(&states);
    wxAuiPaneInfo pane;
    const wxColour box(105, 122, 143);
    const wxColour outline(47, 62, 81);
    // The box lies under the picture, so its outline shows at the picture's corner.
    const wxImage hovered = DrawButton(art, ID_EXT_PRINT, wxAUI_BUTTON_STATE_HOVER, pane);
    // Top left corner of a centred 24 x 24 picture: 15 - 12 = 3 and 16 - 12 = 4. The outline's
    // right edge is then at 3 + 23 = 26.
    const int x = slot.width / 2 - 12;
    const int y = slot.height / 2 - 12;
    // Cairo may soften the one-pixel outline a little.
    auto near = [&](const wxColour& expected, int px, int py)
    {
        // The differences of the three channels are summed, so one channel may be off by 15 or
        // each of them by 5.
        return std::abs(hovered.GetRed(px, py) - expected.Red()) +
                   std::abs(hovered.GetGreen(px, py) - expected.Green()) +
                   std::abs(hovered.GetBlue(px, py) - expected.Blue()) <=
               15;
    };
    EXPECT_TRUE(near(outline, x, y));
    EXPECT_TRUE(near(outline, x + 23, y + 12));
    EXPECT_TRUE(near(box, x + 2, y + 2));
    EXPECT_TRUE(
        SameImage(Expected("inactive_compare_png"), DrawButton(art, ID_EXT_COMPARE, wxAUI_BUTTON_STATE_HOVER, pane)));
}

TEST(AuiMainDocArt, SettingsAndSlots)
{
    AuiMainDocArt art;
    EXPECT_EQ(33, art.GetMetric(wxAUI_DOCKART_CAPTION_SIZE));
    EXPECT_EQ(30, art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE));
    EXPECT_EQ(0, art.GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE));
    EXPECT_EQ(4, art.GetMetric(wxAUI_DOCKART_SASH_SIZE));
    EXPECT_EQ(wxColour(68, 89, 116), art.GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR));
    EXPECT_EQ(wxColour(180, 197, 205), art.GetColour(wxAUI_DOCKART_BACKGROUND_COLOUR));
    EXPECT_EQ(wxSize(24, 24), art.GetButtonPictureSize());
    // The caption test below counts on these widths of 4 and 30 when it works out where the text
    // must end.
    EXPECT_EQ(4, art.GetSlotWidth(ID_EXT_SEPARATOR1));
    EXPECT_EQ(4, art.GetSlotWidth(ID_EXT_SEPARATOR2));
    EXPECT_EQ(30, art.GetSlotWidth(ID_EXT_CLOSE));
}

TEST(AuiMainDocArt, CaptionTextIsCutBeforeTheButtons)
{
    wxBitmap picture(20, 20, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
    }
    for (wxBitmap* captionPicture : {static_cast<wxBitmap*>(nullptr), &picture})
    {
        AuiMainDocArt art;
        // ID_EXT_PRINT is in state 16 and takes no room, so the buttons need 30 + 4 + 30 = 64 px.
        ExtendedButtonStateHash states{
            {ID_EXT_DELETE, 0}, {ID_EXT_SEPARATOR1, 8}, {ID_EXT_CLOSE, 0}, {ID_EXT_PRINT, 16}};
        art.UpdateExtendedButtonsState(&states);
        art.UpdateCaption(captionPicture, captionPicture ? wxString('W', 80) : wxString());
        const wxRect caption(0, 0, 300, 33);
        wxBitmap bitmap(caption.GetSize(), 24);
        {
            wxMemoryDC dc(bitmap);
            wxAuiPaneInfo pane;
            pane.CaptionVisible();
            art.DrawCaption2(dc, nullptr, wxString('W', 80), caption, pane);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The clip ends 10 px + 30 + 4 + 30 before the right edge; the caption text colour
        // (231, 231, 231) appears left of it and never right of it.
        const int clipRight = 300 - 10 - 64;
        // Both ranges are half-open, and only pixels of exactly the text colour count; the blended
        // edges of the letters do not.
        auto textIn = [&](int from, int to)
        {
            for (int y = 0; y < 33; ++y)
                for (int x = from; x < to; ++x)
                    if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) ==
                        wxColour(231, 231, 231))
                        return true;
            return false;
        };
        // With a picture the text starts after a margin, the 20 px picture and a gap, at 36;
        // without one it starts at 8.
        const int textX = captionPicture ? 8 + 20 + 8 : 8;
        EXPECT_TRUE(textIn(textX, clipRight));
        EXPECT_FALSE(textIn(clipRight, 300));
        EXPECT_FALSE(textIn(0, textX));
        if (captionPicture)
        {
            // Opposite corners of the picture: it covers x 8 to 27 and, centred in the 33 px
            // caption, y 6 to 25.
            EXPECT_EQ(*wxRED, wxColour(image.GetRed(8, 6), image.GetGreen(8, 6), image.GetBlue(8, 6)));
            EXPECT_EQ(*wxRED, wxColour(image.GetRed(27, 25), image.GetGreen(27, 25), image.GetBlue(27, 25)));
        }
    }
}

TEST(wxAuiChopText, CutsWithEllipsis)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    const wxString text = "Mercedes-Benz E-Class";
    // A width that fits the text exactly must leave it uncut.
    EXPECT_EQ(text, Dravnel::UI::Controls::wxAuiChopText(dc, text, dc.GetTextExtent(text).x));
    const int width = dc.GetTextExtent("Merc...").x;
    EXPECT_EQ("Merc...", Dravnel::UI::Controls::wxAuiChopText(dc, text, width));
    // The dots are returned even when they are wider than the room given.
    EXPECT_EQ("...", Dravnel::UI::Controls::wxAuiChopText(dc, text, 0));
}
