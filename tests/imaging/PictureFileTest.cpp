#include "imaging/PictureFile.h"

#include "data/ocr/SimpleOCRPicture.h"
#include "imaging/ImgConvertor.h"
#include "support/HugePictures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/image.h>

using namespace Dravnel::Core;
using namespace Dravnel::Test;

namespace
{

class PictureFileTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxInitAllImageHandlers();
    }
    void TearDown() override { delete ImgConvertor::GetInstance(); }

    wxString Write(const wxString& name, const std::string& bytes)
    {
        const wxString path = dir.File(name);
        EXPECT_TRUE(HugePictures::Write(path, bytes));
        return path;
    }
    wxString Save(const wxString& name, const wxImage& image, wxBitmapType type)
    {
        const wxString path = dir.File(name);
        EXPECT_TRUE(image.SaveFile(path, type));
        return path;
    }

    TempDir dir;
};

/// Small files that declare a picture of 20000 x 20000 pixels, one of each type read.
struct Bomb
{
    const char* name;
    std::function<std::string()> bytes;
};

const Bomb bombs[] = {
    {"huge.png", [] { return HugePictures::Png(20000, 20000); }},
    {"huge.jpg", [] { return HugePictures::Jpeg(20000, 20000); }},
    {"huge.gif", [] { return HugePictures::Gif(20000, 20000); }},
};

} // namespace

TEST_F(PictureFileTest, SizesComeFromTheHeaderOfEachTypeRead)
{
    const wxImage picture(37, 21);
    struct Case
    {
        wxString file;
        bool read;
        wxSize size;
    };
    const Case cases[] = {
        {Save("p.png", picture, wxBITMAP_TYPE_PNG), true, {37, 21}},
        {Save("p.jpg", picture, wxBITMAP_TYPE_JPEG), true, {37, 21}},
        {Save("p.bmp", picture, wxBITMAP_TYPE_BMP), true, {37, 21}},
        {Write("p.gif", HugePictures::Gif(37, 21)), true, {37, 21}},
        {Write("huge.png", HugePictures::Png(20000, 20000)), true, {20000, 20000}},
        {Write("huge.jpg", HugePictures::Jpeg(20000, 20000)), true, {20000, 20000}},
        {Write("huge.gif", HugePictures::Gif(20000, 20000)), true, {20000, 20000}},
        // Types whose size is not read, damaged headers and missing files.
        {Save("p.pcx", picture, wxBITMAP_TYPE_PCX), false, {}},
        {Write("text.jpg", "<html>no picture</html>"), false, {}},
        {Write("cut.png", HugePictures::Png(37, 21).substr(0, 20)), false, {}},
        {dir.File("missing.png"), false, {}},
    };
    for (const Case& c : cases)
    {
        wxSize size;
        EXPECT_EQ(c.read, PictureFile::ReadSize(c.file, size)) << c.file;
        if (c.read)
        {
            EXPECT_EQ(c.size, size) << c.file;
        }
    }
}

TEST_F(PictureFileTest, TheLimitCountsPixelsAndAGifsFramesTogether)
{
    const wxString fits = Save("fits.png", wxImage(40, 25), wxBITMAP_TYPE_PNG);
    const wxString above = Save("above.png", wxImage(41, 25), wxBITMAP_TYPE_PNG);
    wxImage image;
    EXPECT_TRUE(PictureFile::Load(fits, image, 1000, "photo"));
    EXPECT_EQ(wxSize(40, 25), image.GetSize());
    LogCapture log;
    EXPECT_FALSE(PictureFile::Load(above, image, 1000, "photo"));
    EXPECT_FALSE(image.IsOk());
    EXPECT_TRUE(log.Contains("41 x 25")) << (log.Texts().empty() ? wxString() : log.Texts()[0]);
    // A type asked for refuses others.
    EXPECT_FALSE(PictureFile::Load(fits, image, 1000, "mask picture", wxBITMAP_TYPE_BMP));

    // Two frames of 20 x 20 on a screen of 20 x 20: 1200 pixels decoded (each frame counts
    // at least 1024), above a limit of 1000 that the screen alone would meet.
    std::string gif = HugePictures::Gif(20, 20);
    const std::string frame = gif.substr(gif.find(','), gif.size() - 1 - gif.find(','));
    gif.insert(gif.size() - 1, frame);
    const wxString frames = Write("frames.gif", gif);
    wxSize size;
    ASSERT_TRUE(PictureFile::ReadSize(frames, size));
    EXPECT_FALSE(PictureFile::Load(frames, image, 1000, "photo"));
    EXPECT_TRUE(PictureFile::Load(frames, image, 100000, "photo"));
}

// The decompression bomb: a small file whose header declares 20000 x 20000 pixels (1.2 GB
// decoded) yields no photo, and the refusal quotes the size.
TEST_F(PictureFileTest, PhotosDeclaringHugeSizesAreRefusedUndecoded)
{
    for (const Bomb& bomb : bombs)
    {
        const std::string bytes = bomb.bytes();
        EXPECT_LT(bytes.size(), 1000000u) << bomb.name;
        const wxString file = Write(bomb.name, bytes);
        LogCapture log;
        EXPECT_EQ(nullptr, ImgConvertor::GetInstance()->Convert(file, wxSize(98, 76))) << bomb.name;
        EXPECT_FALSE(ImgConvertor::GetInstance()->ConvertAndSave(file, dir.File("S.jpg"), wxSize(98, 76), true,
                                                                  wxBITMAP_TYPE_JPEG))
            << bomb.name;
        EXPECT_FALSE(wxFileExists(dir.File("S.jpg"))) << bomb.name;
        EXPECT_TRUE(log.Contains("20000 x 20000")) << bomb.name;
    }
}

// A phone picture is some 100 x 20: one of 2000 x 200 is refused, whatever its type.
TEST_F(PictureFileTest, PhonePicturesHaveAMuchSmallerLimit)
{
    wxImage large(2000, 200);
    large.SetRGB(wxRect(0, 0, 2000, 200), 255, 255, 255);
    wxImage usual(100, 20);
    usual.SetRGB(wxRect(0, 0, 100, 20), 255, 255, 255);
    SimpleOCRPicture picture;
    EXPECT_TRUE(picture.LoadFromBitmap(Save("usual.png", usual, wxBITMAP_TYPE_PNG), true, 127));
    EXPECT_EQ(100, picture.GetWidth());
    LogCapture log;
    for (const wxString& file : {Save("large.png", large, wxBITMAP_TYPE_PNG), Write(bombs[0].name, bombs[0].bytes()),
                                 Write(bombs[1].name, bombs[1].bytes())})
        EXPECT_FALSE(picture.LoadFromBitmap(file, true, 127)) << file;
    EXPECT_TRUE(log.Contains("2000 x 200"));
}
