/*
 * Checks the pictures that Artwork finds by owner and name: that they decode, have the expected
 * sizes and can be told apart. The comparisons of button looks rest on DifferentPixels(), which
 * counts clearly changed pixels, while the list squares are checked by sampling single points. Two
 * tests capture the log, one to see that it stays empty and one to find a message in it.
 */
#include "ui/artwork/Artwork.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>

using Dravnel::UI::Artwork;

namespace
{

/// Pixels (with alpha or mask) in which two pictures of one size differ.
size_t DifferentPixels(const wxImage& a, const wxImage& b)
{
    // The loops run over the size of the first picture, so the second must be at least as large.
    size_t count = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
        {
            // The channel differences are summed: 20 more in each of red, green and blue gives 60
            // and does not count, 21 in each gives 63 and does. Alpha joins the sum only when both
            // pictures have it, since GetAlpha() needs alpha data to read.
            const int delta = std::abs(a.GetRed(x, y) - b.GetRed(x, y)) +
                              std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                              std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) +
                              (a.HasAlpha() && b.HasAlpha() ? std::abs(a.GetAlpha(x, y) - b.GetAlpha(x, y)) : 0);
            // A masked picture (XPM with "None") differs where it is transparent.
            if (delta > 60 || a.IsTransparent(x, y) != b.IsTransparent(x, y))
                ++count;
        }
    return count;
}

} // namespace

TEST(Artwork, EveryPictureDecodesAtItsTableSize)
{
    // Created before the first lookup so that a message from any entry is caught; the last check
    // wants none.
    Dravnel::Test::LogCapture log;
    for (const Artwork::Entry& entry : Artwork::GetTable())
    {
        const wxBitmap bitmap = Artwork::GetBitmap(entry.owner, entry.name);
        ASSERT_TRUE(bitmap.IsOk()) << entry.name;
        EXPECT_EQ(wxSize(entry.width, entry.height), bitmap.GetSize()) << entry.name;
        // Not a blank: the picture has more than one colour (the sparsest, the delimiter's
        // dotted-line tile, has eight dots).
        const wxImage image = bitmap.ConvertToImage();
        // A new wxImage is black and opaque, so a pixel counts when its colours add up to more
        // than 60 or when it is transparent.
        const wxImage blank(image.GetSize());
        EXPECT_GE(DifferentPixels(image, blank), 8u) << entry.name;
    }
    EXPECT_TRUE(log.Texts().empty());
}

TEST(Artwork, SizesOfTheTable)
{
    EXPECT_EQ(wxSize(13, 13), Artwork::GetSize("BaseVListBox", "open_group_xpm"));
    EXPECT_EQ(wxSize(13, 13), Artwork::GetSize("BaseVListBox", "close_group_xpm"));
    EXPECT_EQ(wxSize(115, 32), Artwork::GetSize("HtmlButton", "cost_paper_panel"));
    EXPECT_EQ(wxSize(145, 32), Artwork::GetSize("HtmlButton", "cost_paper_panel_long"));
    EXPECT_EQ(wxSize(33, 33), Artwork::GetSize("HtmlButton", "phone_png"));
    EXPECT_EQ(wxSize(19, 19), Artwork::GetSize("HtmlButton", "checked_03"));
    // The name is in use, but under BaseVListBox: a lookup needs both owner and name to match, and
    // a miss gives wxDefaultSize.
    EXPECT_EQ(wxDefaultSize, Artwork::GetSize("HtmlButton", "open_group_xpm"));
}

TEST(Artwork, UnknownNameIsLoggedAndGivesNoPicture)
{
    Dravnel::Test::LogCapture log;
    EXPECT_FALSE(Artwork::GetBitmap("HtmlButton", "no_such_png").IsOk());
    EXPECT_TRUE(log.Contains("no_such_png"));
}

TEST(Artwork, ButtonLooksDifferVisibly)
{
    // Names of one button's looks share a stem and differ in the look's suffix.
    const std::vector<std::vector<const char*>> buttons = {
        {"phone_png", "phone_hover_png", "phone_pressed_png"},
        {"internet_png", "internet_hover_png", "internet_pressed_png"},
        {"delete_png", "delete_hover_png", "delete_pressed_png"},
        {"delete_small_png", "delete_small_hover_png", "delete_small_pressed_png"},
        {"rotate_small_png", "rotate_small_hover_png", "rotate_small_pressed_png"},
        {"favorite", "favorite_hover"},
        {"favorite_small", "favorite_small_hover"},
        {"edit_png", "edit_hover_png", "edit_pressed_png"},
        {"restore_png", "restore_hover_png", "restore_pressed_png"},
        {"call_small_01", "call_small_02", "call_small_03"},
        {"print_small_01", "print_small_02", "print_small_03"},
        {"print_png_01", "print_png_02", "print_png_03"},
        {"cars_png_01", "cars_png_02", "cars_png_03"},
        {"btn_refresh_01", "btn_refresh_02", "btn_refresh_03"},
        {"checked_01", "checked_02", "checked_03"},
    };
    // Each pair of looks is compared once, as j starts after i: three looks give three pairs. The
    // 33 by 33 phone pictures have 1089 pixels, so the limit is 108 and at least 109 must differ.
    for (const auto& looks : buttons)
        for (size_t i = 0; i < looks.size(); ++i)
            for (size_t j = i + 1; j < looks.size(); ++j)
            {
                const wxImage a = Artwork::GetImage("HtmlButton", looks[i]);
                const wxImage b = Artwork::GetImage("HtmlButton", looks[j]);
                // At least a tenth of the picture changes between two looks.
                EXPECT_GT(DifferentPixels(a, b), static_cast<size_t>(a.GetWidth() * a.GetHeight() / 10))
                    << looks[i] << " and " << looks[j];
            }
}

TEST(Artwork, ViewerButtonLooksDifferVisibly)
{
    // Focused, normal, hover, pressed and disabled.
    const char* const looks[] = {"00", "01", "02", "03", "04"};
    // Five looks give ten pairs for each stem, so a disabled picture has to differ from the
    // focused one as much as from the normal one.
    for (const char* stem : {"btn_tofirst_", "btn_back_", "btn_forward_", "btn_tolast_"})
        for (size_t i = 0; i < 5; ++i)
            for (size_t j = i + 1; j < 5; ++j)
            {
                const wxImage a = Artwork::GetImage("BigImage", wxString(stem) + looks[i]);
                const wxImage b = Artwork::GetImage("BigImage", wxString(stem) + looks[j]);
                EXPECT_GT(DifferentPixels(a, b), static_cast<size_t>(a.GetWidth() * a.GetHeight() / 10))
                    << stem << looks[i] << " and " << looks[j];
            }
}

TEST(Artwork, GroupSquaresOfTheList)
{
    const wxImage open = Artwork::GetImage("BaseVListBox", "open_group_xpm");
    const wxImage closed = Artwork::GetImage("BaseVListBox", "close_group_xpm");
    // Open: white inside a frame of (129, 152, 177), with a bar of it across the middle.
    EXPECT_EQ(wxColour(129, 152, 177), wxColour(open.GetRed(0, 0), open.GetGreen(0, 0), open.GetBlue(0, 0)));
    // The squares are 13 by 13, so (6, 6) is the exact middle, while (2, 2) lies inside the frame
    // but off the bar.
    EXPECT_EQ(*wxWHITE, wxColour(open.GetRed(2, 2), open.GetGreen(2, 2), open.GetBlue(2, 2)));
    EXPECT_EQ(wxColour(129, 152, 177), wxColour(open.GetRed(6, 6), open.GetGreen(6, 6), open.GetBlue(6, 6)));
    // Closed: transparent corners, filled, a light plus in the middle.
    ASSERT_TRUE(closed.HasMask() || closed.HasAlpha());
    // IsTransparent() answers for a mask and for alpha alike, so either form of transparency
    // passes.
    EXPECT_TRUE(closed.IsTransparent(0, 0));
    EXPECT_EQ(wxColour(129, 152, 177), wxColour(closed.GetRed(2, 2), closed.GetGreen(2, 2), closed.GetBlue(2, 2)));
    EXPECT_EQ(wxColour(241, 243, 246), wxColour(closed.GetRed(6, 6), closed.GetGreen(6, 6), closed.GetBlue(6, 6)));
}
