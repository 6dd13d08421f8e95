/*
 * Checks the bit grid behind OCR pictures and masks: its text form, its size, access past the
 * edge, cutting out a rectangle and removing lone dots. Most results are compared through
 * ToString, which writes "." for ink, a blank for background and a line feed after each row.
 * Picture builds its input from the same notation, so input and expected text read alike.
 */
#include "data/ocr/SimpleOCRMask.h"
#include "data/ocr/SimpleOCRPicture.h"

#include <gtest/gtest.h>

using namespace Dravnel::Core;

namespace
{

// A picture from rows of "." (ink) and blanks.
SimpleOCRPicture Picture(const std::vector<std::string>& rows)
{
    // The first row sets the width, so what a longer later row has beyond it falls outside the
    // grid. An empty list gives 0 by 0 without touching rows[0].
    SimpleOCRPicture picture(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            picture.SetBit(static_cast<int>(x), static_cast<int>(y), rows[y][x] == '.');
    return picture;
}

} // namespace

TEST(Bit2DArray, OutsideReadsBackgroundAndIgnoresWrites)
{
    Bit2DArray bits(3, 2);
    // With ink everywhere, an index that wraps shows up: stored row by row, (3, 0) would land on
    // (0, 1) and read true.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bits.SetBit(x, y, true);
    const std::pair<int, int> outside[] = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {-1, -1}};
    for (const auto& [x, y] : outside)
    {
        bits.SetBit(x, y, true);
        EXPECT_FALSE(bits.GetBit(x, y)) << x << "," << y;
    }
    EXPECT_EQ(wxString("...\n...\n"), bits.ToString());
}

TEST(Bit2DArray, ToStringWritesRowsFromTheTop)
{
    Bit2DArray bits(3, 2);
    bits.SetBit(0, 0, true);
    bits.SetBit(2, 1, true);
    EXPECT_EQ(wxString(".  \n  .\n"), bits.ToString());

    SimpleOCRMask mask(2, 1);
    mask.SetSymbol(L'7');
    mask.SetBit(0, 0, true);
    mask.SetBit(1, 0, true);
    EXPECT_EQ(wxString("7\n..\n"), mask.ToString());
    EXPECT_EQ(2, mask.GetMeanPixels());
}

TEST(Bit2DArray, SizesAndClear)
{
    SimpleOCRMask mask;
    EXPECT_EQ(8, mask.GetWidth());
    EXPECT_EQ(8, mask.GetHeight());

    Bit2DArray bits(2, 2);
    bits.SetBit(1, 1, true);
    Bit2DArray copy(bits);
    bits.Clear();
    EXPECT_EQ(2, bits.GetWidth());
    EXPECT_FALSE(bits.GetBit(1, 1)); // no bits left to read past
    EXPECT_TRUE(copy.GetBit(1, 1));
    bits.ReInit(wxSize(4, 1));
    EXPECT_EQ(wxString("    \n"), bits.ToString());
}

TEST(SimpleOCRPicture, CopyCutsOnlyRectanglesInside)
{
    const SimpleOCRPicture picture = Picture({". .", " ..", "..."});
    Bit2DArray target;
    ASSERT_TRUE(picture.Copy(target, wxRect(0, 0, 3, 3)));
    EXPECT_EQ(picture.ToString(), target.ToString());
    ASSERT_TRUE(picture.Copy(target, wxRect(1, 1, 2, 2)));
    EXPECT_EQ(wxString("..\n..\n"), target.ToString());

    // In the last rectangle 1 + INT_MAX overflows an int, so a plain x + width comparison could
    // let it through. A refusal must also leave the target as the last good cut made it.
    const wxRect refused[] = {{0, 0, 4, 3}, {0, 0, 3, 4},  {-1, 0, 2, 2},     {0, -1, 2, 2},
                              {2, 2, 2, 1}, {0, 0, -1, 1}, {1, 1, INT_MAX, 1}};
    for (const wxRect& rect : refused)
    {
        EXPECT_FALSE(picture.Copy(target, rect)) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        EXPECT_EQ(wxString("..\n..\n"), target.ToString());
    }
}

TEST(SimpleOCRPicture, FilterSinglePointsLooksAtSixSideNeighbours)
{
    struct Case
    {
        std::vector<std::string> before;
        wxString after;
    };
    // The six neighbours lie one column left and right, from the row above to the row below. The
    // dot's own column is not consulted, so a straight vertical stroke one pixel wide disappears.
    const Case cases[] = {
        {{"   ", " . ", "   "}, "   \n   \n   \n"}, // lone dot
        {{"    ", " .. ", "    "}, "    \n .. \n    \n"},
        {{"   ", " . ", " . ", "   "}, "   \n   \n   \n   \n"}, // above and below do not count
        {{".  ", " . "}, ".  \n . \n"},                         // diagonal neighbours count
        {{". .", "   "}, "   \n   \n"},                         // one blank column apart: both alone
    };
    for (const Case& c : cases)
    {
        SimpleOCRPicture picture = Picture(c.before);
        picture.FilterSinglePoints();
        EXPECT_EQ(c.after, picture.ToString()) << c.before[0];
    }
}
