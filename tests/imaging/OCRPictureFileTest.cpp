/*
 * Checks that text survives the trip through picture files. Bits or font text are drawn, saved in
 * a temporary folder, loaded back as ink and background by a light level or by one ink colour, and
 * named with masks. The masks come from the fixture's ready set, from a labelled picture through
 * CreateMask, or from a font through MaskGenerator or DefineLanguage. A reader has to be given
 * masks before Read: without them it returns 0 and does not try to open the file.
 */
#include "OcrPictures.h"
#include "data/ocr/SimpleOCRMaskArray.h"
#include "data/ocr/SimpleOCRPicture.h"
#include "data/ocr/SimpleReader.h"
#include "imaging/Lighting.h"
#include "imaging/MaskGenerator.h"
#include "support/DrawnText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

using namespace Dravnel::Core;
using namespace Dravnel::OcrPictures;
using namespace Dravnel::Test;

namespace
{

class OCRPictureFileTest : public testing::Test
{
protected:
    // The PNG handler has to be registered before wxImage can save or load that type. Looking for
    // it first avoids registering the handlers again when another suite in the same program has
    // done so.
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
    }

    // Saves the bits as a picture file: ink in the ink colour on the background colour.
    wxString Save(const Bit2DArray& bits, const wxString& name, wxBitmapType type = wxBITMAP_TYPE_PNG,
                  const wxColour& ink = *wxBLACK, const wxColour& background = *wxWHITE)
    {
        wxImage image(bits.GetWidth(), bits.GetHeight());
        for (int y = 0; y < bits.GetHeight(); ++y)
            for (int x = 0; x < bits.GetWidth(); ++x)
            {
                const wxColour& c = bits.GetBit(x, y) ? ink : background;
                image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
            }
        const wxString path = dir.File(name);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a string. A failed save is reported here and the path
        // is returned all the same.
        EXPECT_TRUE(image.SaveFile(path, type));
        return path;
    }

    TempDir dir;
    // The same masks draw the pictures and read them, so the tests can demand exact text.
    PhoneMasks masks;
};

} // namespace

TEST_F(OCRPictureFileTest, BinarisationComparesTheLightestChannelWithTheLevel)
{
    struct Case
    {
        wxColour colour;
        bool inkWhenDarkIsInk;
    };
    // With level 127 a pixel is dark when its largest channel is below 127. So (100, 120, 126) is
    // ink, while (127, 0, 0) sits on the level and is not. (0, 0, 200) tells the lightest channel
    // from an average: its mean is about 67, yet its 200 makes it light.
    const Case cases[] = {{{255, 255, 255}, false}, {{0, 0, 200}, false},    {{100, 120, 126}, true},
                          {{127, 0, 0}, false},     {{126, 126, 126}, true}, {{0, 0, 0}, true}};
    wxImage image(WXSIZEOF(cases), 1);
    for (size_t i = 0; i < WXSIZEOF(cases); ++i)
        image.SetRGB(static_cast<int>(i), 0, cases[i].colour.Red(), cases[i].colour.Green(), cases[i].colour.Blue());
    // PNG is lossless, so the values next to the level, 126 and 127, come back unchanged.
    const wxString path = dir.File("colours.png");
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));

    for (const bool darkIsInk : {true, false})
    {
        SimpleOCRPicture picture;
        ASSERT_TRUE(picture.LoadFromBitmap(path, darkIsInk, 127));
        ASSERT_EQ(static_cast<int>(WXSIZEOF(cases)), picture.GetWidth());
        // Turning darkIsInk off flips the expected bit: (127, 0, 0) has false in the table, and
        // false == false expects ink.
        for (size_t i = 0; i < WXSIZEOF(cases); ++i)
            EXPECT_EQ(cases[i].inkWhenDarkIsInk == darkIsInk, picture.GetBit(static_cast<int>(i), 0))
                << cases[i].colour.GetAsString(wxC2S_CSS_SYNTAX) << " darkIsInk " << darkIsInk;
    }
    EXPECT_EQ(200, GetLightingValue(wxColour(0, 0, 200)));
}

TEST_F(OCRPictureFileTest, UnreadableFileLeavesNoBits)
{
    SimpleOCRPicture picture(4, 4);
    // A bit set beforehand shows that a failed load drops the old contents instead of keeping
    // them.
    picture.SetBit(1, 1, true);
    wxLogNull quiet;
    EXPECT_FALSE(picture.LoadFromBitmap(dir.File("missing.png"), true, 127));
    EXPECT_FALSE(picture.GetBit(1, 1));
    // The file exists and starts like a PNG, so the failure comes from decoding and not from
    // opening.
    WriteBytes(dir.File("broken.png"), "\x89PNG not really");
    EXPECT_FALSE(picture.LoadFromBitmap(dir.File("broken.png"), true, 127));
}

TEST_F(OCRPictureFileTest, BitmapFormsTakeOneColourAsInk)
{
    const SimpleOCRPicture drawn = DrawText(masks, "7");
    // BMP keeps the colour exactly, which a load by ink colour instead of light level relies on.
    const wxString path = Save(drawn, "seven.bmp", wxBITMAP_TYPE_BMP, wxColour(10, 20, 30), *wxWHITE);
    SimpleOCRPicture picture;
    ASSERT_TRUE(picture.LoadFromBitmap(path, wxColour(10, 20, 30)));
    EXPECT_EQ(drawn.ToString(), picture.ToString());
    SimpleOCRMask mask;
    ASSERT_TRUE(mask.LoadFromBitmap(path)); // a mask takes white as ink
    EXPECT_EQ(drawn.GetWidth() * drawn.GetHeight() - drawn.ToString().Freq('.'), mask.GetMeanPixels());
}

TEST_F(OCRPictureFileTest, PictureFileDrawnFromMasksReadsBackExactly)
{
    SimpleReader reader;
    reader.SetMask(masks.Masks());
    const wxString phone = "+7 (912) 345-67-89\n8 800 555-35-35";
    // Grey ink, as sites draw it, still below the level of 127.
    const wxString path = Save(DrawText(masks, phone), "phone.png", wxBITMAP_TYPE_PNG, wxColour(90, 90, 110));
    wxString out;
    // The count takes in blanks but not line ends: 18 characters in the first line and 15 in the
    // second make 33. The ink's lightest channel is 110, below 127.
    EXPECT_EQ(33, reader.Read(path, out, 80, true, 127));
    EXPECT_EQ("+7 (912) 345-67-89\r\n8 800 555-35-35\r\n", out);
    // Light ink on a dark ground reads the same with dark as background.
    const wxString inverted = Save(DrawText(masks, "42"), "inverted.png", wxBITMAP_TYPE_PNG, *wxWHITE, *wxBLACK);
    // Emptied so that the next check sees the text of the second read alone.
    out.clear();
    EXPECT_EQ(2, reader.Read(inverted, out, 80, false, 127));
    EXPECT_EQ("42\r\n", out);
}

TEST_F(OCRPictureFileTest, ReaderWithoutMasksDoesNotLoadTheFile)
{
    LogCapture log;
    SimpleReader reader;
    wxString out;
    EXPECT_EQ(0, reader.Read(dir.File("missing.png"), out, 25, true, 127));
    // This must be checked before the wxLogNull below exists, since that silences the log and an
    // empty one would then prove nothing.
    EXPECT_TRUE(log.Lines().empty()); // no attempt to open it
    reader.SetMask(masks.Masks());
    wxLogNull quiet;
    EXPECT_EQ(0, reader.Read(dir.File("missing.png"), out, 25, true, 127));
    EXPECT_EQ(wxString(), out);
}

TEST_F(OCRPictureFileTest, CreateMaskCapturesBoxesLabelledByTheText)
{
    const wxString path = Save(DrawText(masks, "12 34"), "sample.png");
    SimpleReader reader;
    // The label leaves out the blank of "12 34": a gap has no ink and gives no box, so four boxes
    // meet four characters.
    const wxString captured = reader.CreateMask(path, "1234", true, 127);
    SimpleOCRMaskArray expected;
    for (const wxUniChar c : wxString("1234"))
        expected.Add(new SimpleOCRMask(*masks.Find(c)));
    EXPECT_EQ(expected.ToString(), captured);

    // Two characters for four boxes: the boxes at 2 and 3 are still captured, with '-' as their
    // symbol.
    SimpleOCRMaskArray shortText;
    shortText.Parse(reader.CreateMask(path, "12", true, 127));
    ASSERT_EQ(4u, shortText.GetCount());
    EXPECT_EQ(L'-', shortText[2]->GetSymbol());
    EXPECT_EQ(L'-', shortText[3]->GetSymbol());

    wxLogNull quiet;
    EXPECT_EQ(wxString(), reader.CreateMask(dir.File("missing.png"), "1", true, 127));
    // An all-white picture has no boxes and gives the same empty string as a file that cannot be
    // read.
    EXPECT_EQ(wxString(), reader.CreateMask(Save(SimpleOCRPicture(5, 5), "blank.png"), "1", true, 127));
}

TEST_F(OCRPictureFileTest, GeneratedMasksAreTheInkOfEachCharacter)
{
    const wxFont font(wxFontInfo(wxSize(0, 12)).FaceName("DejaVu Sans"));
    SimpleOCRMaskArray generated;
    int spaceWidth = -1;
    // The result is the length of the list, not the number added: 10 here, and 12 when the last
    // call adds two more.
    EXPECT_EQ(10, MaskGenerator().Generate(font, "0123456789", generated, &spaceWidth));
    ASSERT_EQ(10u, generated.GetCount());
    for (size_t i = 0; i < generated.GetCount(); ++i)
    {
        const SimpleOCRMask& mask = *generated[i];
        EXPECT_EQ(static_cast<wchar_t>('0' + i), mask.GetSymbol());
        EXPECT_GE(mask.GetHeight(), 6);
        EXPECT_LE(mask.GetHeight(), 12);
        // The box is tight: ink in its first and last row and column.
        bool top = false, bottom = false, left = false, right = false;
        for (int x = 0; x < mask.GetWidth(); ++x)
        {
            top |= mask.GetBit(x, 0);
            bottom |= mask.GetBit(x, mask.GetHeight() - 1);
        }
        for (int y = 0; y < mask.GetHeight(); ++y)
        {
            left |= mask.GetBit(0, y);
            right |= mask.GetBit(mask.GetWidth() - 1, y);
        }
        EXPECT_TRUE(top && bottom && left && right) << mask.ToString();
    }
    wxMemoryDC dc;
    dc.SetFont(font);
    EXPECT_EQ(dc.GetTextExtent(" ").GetWidth(), spaceWidth);
    // Guards the comparison above, which would also hold if both widths were 0.
    EXPECT_GT(spaceWidth, 0);

    // A blank leaves no ink and so no mask; the list is appended to.
    EXPECT_EQ(12, MaskGenerator().Generate(font, "- +", generated, nullptr));
}

// Text is drawn with a grey fringe that the reader's binarisation drops; masks that kept
// every non-white pixel were larger than the symbols and named almost none of them. Sites
// that show numbers in two colours cut that fringe at the midpoint, which makes a pixel of
// lightness 127 ink: in DejaVu Sans at 11 pixels such a pixel widens ")" by one column,
// and the masks cut at the reader's level alone never named it.
TEST_F(OCRPictureFileTest, RegressionGeneratedMasksReadAntiAliasedAndTwoColourTextOfTheSameFont)
{
    const wxString phone = "+7 (912) 345-67-89";
    for (const int size : {11, 13, 16})
        for (const bool twoColours : {false, true})
        {
            SCOPED_TRACE(wxString::Format("%d pixels, %s", size, twoColours ? "two colours" : "grey"));
            const wxFont font(wxFontInfo(wxSize(0, size)).FaceName("DejaVu Sans"));
            wxImage image = DrawTextWithFont(font, phone);
            unsigned char* rgb = image.GetData();
            const size_t bytes = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
            // Without grey edge pixels the test would pass without trying what it is for.
            ASSERT_TRUE(std::any_of(rgb, rgb + bytes, [](unsigned char value) { return value > 0 && value < 255; }))
                << "the text is expected to be drawn anti-aliased";
            // The change is made in the image's own data, so it reaches the saved file. Lightness
            // 127 turns black and 128 turns white.
            if (twoColours)
                for (size_t i = 0; i < bytes; i += 3)
                    rgb[i] = rgb[i + 1] = rgb[i + 2] = std::max({rgb[i], rgb[i + 1], rgb[i + 2]}) < 128 ? 0 : 255;
            const wxString path = dir.File(wxString::Format("phone_%d_%d.png", size, twoColours));
            ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));

            SimpleOCRMaskArray generated;
            MaskGenerator().Generate(font, "0123456789+-()", generated, nullptr);
            SimpleReader reader;
            reader.SetMask(generated);
            wxString out;
            // The level comes from the generator, so masks and reading share one threshold.
            reader.Read(path, out, 25, true, MaskGenerator::kReaderLightLevel);
            // Blanks depend on the spacing of the font, not on the masks.
            out.Replace(" ", "");
            EXPECT_EQ("+7(912)345-67-89\r\n", out);
        }
}

TEST_F(OCRPictureFileTest, DefineLanguageTakesTheFontsMasksAndBlank)
{
    SimpleReader reader;
    EXPECT_EQ(4, reader.GetSpaceWidth());
    // A large font, so that its blank differs from the reader's initial width of 4.
    const wxFont font(wxFontInfo(wxSize(0, 30)).FaceName("DejaVu Sans"));
    EXPECT_EQ(3, reader.DefineLanguage(font, "123"));
    EXPECT_EQ(3u, reader.GetMask().GetCount());
    wxMemoryDC dc;
    dc.SetFont(font);
    EXPECT_EQ(dc.GetTextExtent(" ").GetWidth(), reader.GetSpaceWidth());
    // If the font's blank were also 4, the check above could not tell a width taken from the font
    // from one left alone.
    EXPECT_NE(4, reader.GetSpaceWidth());
}
