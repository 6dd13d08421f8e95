#include "data/ocr/SimpleReader.h"

#include "OcrPictures.h"

#include <gtest/gtest.h>

using namespace Dravnel::Core;
using namespace Dravnel::OcrPictures;

namespace
{

class SimpleReaderTest : public testing::Test
{
protected:
    SimpleReaderTest() { reader.SetMask(masks.Masks()); }

    int Read(const SimpleOCRPicture& picture, wxString& out, double threshold = 80)
    {
        return reader.Read(picture, out, threshold);
    }

    PhoneMasks masks;
    SimpleReader reader;
};

// A list of masks given by rows ("." ink), that owns them.
struct MaskList
{
    void Add(wchar_t symbol, const std::vector<std::string>& rows)
    {
        auto* mask = new SimpleOCRMask(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        mask->SetSymbol(symbol);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                mask->SetBit(static_cast<int>(x), static_cast<int>(y), rows[y][x] == '.');
        masks.Add(mask);
    }
    SimpleOCRMaskArray masks;
};

} // namespace

TEST_F(SimpleReaderTest, PictureDrawnFromMasksReadsBackExactly)
{
    const wxString phone = "+7 (912) 345-67-89";
    const SimpleOCRPicture picture = DrawText(masks, phone);
    wxString out = "kept:";
    EXPECT_EQ(18, Read(picture, out));
    EXPECT_EQ("kept:" + phone + "\r\n", out);
}

TEST_F(SimpleReaderTest, BlankColumnsGiveSpaces)
{
    struct Case
    {
        int left;
        int gap;
        wxString expected;
    };
    // Between symbols g blank columns give (g - 1) / 4 spaces; before the first one, g / 4.
    const Case cases[] = {{3, 2, "12"},  {4, 2, " 12"},  {0, 1, "12"},    {7, 4, " 12"},   {8, 5, "  1 2"},
                          {3, 8, "1 2"}, {3, 9, "1  2"}, {3, 12, "1  2"}, {3, 13, "1   2"}};
    for (const Case& c : cases)
    {
        Spacing spacing;
        spacing.left = c.left;
        spacing.gap = c.gap;
        wxString out;
        EXPECT_EQ(static_cast<int>(c.expected.length()), Read(DrawText(masks, "12", spacing), out));
        EXPECT_EQ(c.expected + "\r\n", out) << "left " << c.left << " gap " << c.gap;
    }
}

TEST_F(SimpleReaderTest, LinesAreBandsOfAtLeastFourRows)
{
    SimpleOCRPicture picture = DrawText(masks, "12\n34\n5");
    // Bands of 1 to 3 rows above, between and below the lines are noise; 4 rows make a line.
    SimpleOCRPicture taller(picture.GetWidth(), picture.GetHeight() + 20);
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            taller.SetBit(x, y + 4, picture.GetBit(x, y));
    for (int y : {0, 1, 2})
        taller.SetBit(0, y, true); // a speck of three rows at the top
    const int bottom = picture.GetHeight() + 4;
    for (int y = bottom + 1; y < bottom + 5; ++y)
        taller.SetBit(1, y, true); // a stroke of four rows at the bottom

    SimpleOCRPicture line;
    EXPECT_TRUE(reader.GetString(taller, 3, line));
    EXPECT_EQ(4, line.GetHeight());
    EXPECT_FALSE(reader.GetString(taller, 4, line));

    wxString out;
    EXPECT_EQ(5, Read(taller, out));
    EXPECT_EQ("12\r\n34\r\n5\r\n\r\n", out); // the stroke is a line whose symbol no mask names
}

TEST_F(SimpleReaderTest, TouchingSymbolsAreSplitLeftFirst)
{
    Spacing touching;
    touching.gap = 0;
    wxString out;
    EXPECT_EQ(3, Read(DrawText(masks, "2-4", touching), out));
    // "2" and "-" touch: the box is split by masks; "-4" as well ("-" is one row high,
    // so it is scored although it has no background).
    EXPECT_EQ("2-4\r\n", out);

    out.clear();
    EXPECT_EQ(3, Read(DrawText(masks, "905", touching), out));
    EXPECT_EQ("905\r\n", out);
}

TEST_F(SimpleReaderTest, ThresholdOfOneHundredLeavesOnlySplitting)
{
    const SimpleOCRPicture picture = DrawText(masks, "1");
    SimpleOCRPicture line;
    ASSERT_TRUE(reader.GetString(picture, 0, line));
    wxRect box;
    ASSERT_TRUE(reader.LocaliseSymbol(line, 0, box));
    SimpleOCRPicture symbol;
    ASSERT_TRUE(line.Copy(symbol, box));

    wchar_t character = 0;
    wxString none;
    reader.Read(SimpleOCRPicture(), none, 99.9); // stores the threshold
    EXPECT_TRUE(reader.RecognizeSymbol(symbol, character));
    EXPECT_EQ(L'1', character);
    wxString out;
    EXPECT_EQ(1, Read(picture, out, 100));
    EXPECT_EQ("1\r\n", out);
    EXPECT_FALSE(reader.RecognizeSymbol(symbol, character));
}

TEST(SimpleReader, EqualScoresKeepTheEarlierMask)
{
    MaskList list;
    list.Add(L'a', {"..", ". "});
    list.Add(L'b', {"..", " ."});
    list.Add(L'c', {". ", ".."});
    SimpleReader reader;
    reader.SetMask(list.masks);
    SimpleOCRPicture symbol(2, 2);
    symbol.SetBit(0, 0, true);
    symbol.SetBit(1, 0, true);
    symbol.SetBit(0, 1, true);
    symbol.SetBit(1, 1, true); // a full square: a, b and c each agree on three of four
    wxString out;
    reader.Read(SimpleOCRPicture(), out, 50);
    wchar_t character = 0;
    ASSERT_TRUE(reader.RecognizeSymbol(symbol, character));
    EXPECT_EQ(L'a', character);
}

TEST(SimpleReader, CalcMatchesCountsOutsideAsBackground)
{
    MaskList list;
    list.Add(L'x', {". .", " . ", ". ."});
    SimpleReader reader;
    SimpleOCRPicture small(1, 1);
    small.SetBit(0, 0, true);
    int ink = -1;
    int background = -1;
    EXPECT_EQ(5, reader.CalcMatches(small, *list.masks[0], ink, background));
    EXPECT_EQ(1, ink);
    EXPECT_EQ(4, background);
}

// Mended: mask rows of other lengths, empty pictures, pictures smaller than a mask and
// masks without rows are read without reaching past any bits.
TEST(SimpleReader, DegenerateMasksAndPicturesReadNothing)
{
    SimpleOCRMaskArray masks;
    masks.Parse("w\n.....\n.\n...\n--------\nz\n--------\n1\n.\n.\n.\n.\n");
    SimpleReader reader;
    reader.SetMask(masks);
    wxString out;
    EXPECT_EQ(0, reader.Read(SimpleOCRPicture(), out, 25));
    EXPECT_EQ(wxString(), out);
    EXPECT_EQ(0, reader.Read(SimpleOCRPicture(2, 3), out, 25)); // no ink, fewer rows than a mask
    SimpleOCRPicture bar(1, 4);
    for (int y = 0; y < 4; ++y)
        bar.SetBit(0, y, true);
    EXPECT_EQ(1, reader.Read(bar, out, 25));
    EXPECT_EQ("1\r\n", out);

    wxRect box;
    SimpleOCRPicture symbol(1, 4);
    EXPECT_FALSE(reader.RecognizeGluedSymbols(symbol, out));
    reader.DefineColumnsHeight(bar, 5, 9, box);
    EXPECT_LE(box.height, 0);
    EXPECT_FALSE(reader.LocaliseSymbol(bar, 1, box));
    EXPECT_FALSE(reader.LocaliseSymbol(bar, 1000, box));
}

TEST(SimpleReader, NoMasksReadsNothing)
{
    PhoneMasks masks;
    SimpleReader reader;
    wxString out;
    EXPECT_EQ(0, reader.Read(DrawText(masks, "12"), out, 25));
    EXPECT_EQ(wxString(), out);
}

TEST(SimpleReader, FillMaskLabelsBoxesFromTheText)
{
    PhoneMasks masks;
    SimpleReader reader;
    const SimpleOCRPicture picture = DrawText(masks, "12 34");
    SimpleOCRPicture line;
    ASSERT_TRUE(reader.GetString(picture, 0, line));
    struct Case
    {
        wxString text;
        wxString symbols;
    };
    for (const Case& c : {Case{"1234", "1234"}, Case{" 1 2  3", "123-"}, Case{"12", "12--"}})
    {
        SimpleOCRMaskArray captured;
        size_t position = 0;
        reader.FillMask(line, c.text, position, captured);
        wxString symbols;
        for (const SimpleOCRMask* mask : captured)
            symbols += wxUniChar(static_cast<wxUint32>(mask->GetSymbol()));
        EXPECT_EQ(c.symbols, symbols) << c.text;
        ASSERT_EQ(4u, captured.GetCount());
        EXPECT_EQ(masks.Find('3')->Bit2DArray::ToString(), captured[2]->Bit2DArray::ToString());
    }
}
