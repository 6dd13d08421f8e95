// The stored sizes of a photo made together from one decoding (ImgConvertor::SaveSizes):
// the bytes of each size as the toolkit's decoding and ConvertAndSave make it alone, for
// every kind of PNG and JPEG read a row at a time and for pictures read whole; broken
// files; and the few rows held of a large photo.
#include "imaging/ImgConvertor.h"
#include "imaging/PictureFile.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

using namespace Dravnel::Core;
using namespace Dravnel::Test;

namespace
{

/// A sample of a picture's pattern: gradients with a little noise, so that every scaling
/// and rounding shows in the bytes.
unsigned Sample(int x, int y, int channel, unsigned most)
{
    const unsigned value = static_cast<unsigned>(x * (7 + channel) + y * (5 - channel) * 3 + (x * y) % (11 + channel));
    return value % (most + 1);
}

/// A PNG of the colour type and bit depth with the pattern, interlaced or not, with a
/// transparent colour when asked. Alpha channels hold every value, fully transparent and
/// opaque runs among them.
bool WritePng(const wxString& path, int width, int height, int colourType, int depth, bool interlaced,
              bool transparentColour)
{
    const unsigned most = (1u << depth) - 1;
    const int alpha = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 3 : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 1 : -1;
    const PngLayout layout{width, height, colourType, depth, interlaced, transparentColour};
    return Dravnel::Test::WritePng(path, layout,
                                   [most, alpha](int x, int y, int channel)
                                   {
                                       if (channel != alpha)
                                           return Sample(x, y, channel, most);
                                       return x % 17 == 0 ? 0 : (y % 13 == 0 ? most : Sample(y, x, 3, most));
                                   });
}

/// A JPEG written with libjpeg: grey, RGB or CMYK (1, 3 or 4 components), baseline or
/// progressive.
bool WriteJpeg(const wxString& path, int width, int height, int components, bool progressive)
{
    FILE* file = std::fopen(path.utf8_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width * components));
    while (info.next_scanline < info.image_height)
    {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[static_cast<size_t>(x * components + c)] = static_cast<JSAMPLE>(Sample(x, y, c, 255));
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

std::vector<ImgConvertor::Target> Sizes(const wxString& folder, const wxString& name)
{
    return {{folder + "F" + name, {680, 505}}, {folder + "M" + name, {256, 182}}, {folder + "S" + name, {98, 76}}};
}

class PhotoSizes : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxInitAllImageHandlers();
    }
    void TearDown() override { delete ImgConvertor::GetInstance(); }

    /// Each size as it was made alone: the toolkit's decoding of the whole file, then
    /// ConvertAndSave of that picture.
    std::vector<std::string> MadeAlone(const wxString& photo, const std::vector<ImgConvertor::Target>& targets)
    {
        std::vector<std::string> made;
        wxImage image;
        {
            wxLogNull quiet; // a JPEG cut short is read with a warning
            if (!image.LoadFile(photo, wxBITMAP_TYPE_ANY))
                return made;
        }
        for (const ImgConvertor::Target& target : targets)
        {
            const wxString file = dir.File("alone.jpg");
            if (!ImgConvertor::GetInstance()->ConvertAndSave(image, photo, file, target.size, false,
                                                             wxBITMAP_TYPE_JPEG))
                return made;
            made.push_back(ReadBytes(file));
        }
        return made;
    }

    TempDir dir;
};

} // namespace

// Every kind of PNG and JPEG is read a row at a time and put on white as the toolkit's
// decoding and ImgConvertor's white put it, and the pictures read whole (interlaced PNG,
// CMYK JPEG, BMP) keep their way: every size has the bytes it had when made alone. The
// photos are shrunk into every size, enlarged into the full one, fitted by their width or
// their height, and too flat to draw in the small sizes.
TEST_F(PhotoSizes, EverySizeMadeTogetherHasTheBytesItHasWhenMadeAlone)
{
    const struct
    {
        const char* what;
        std::function<bool(const wxString&, int, int)> write;
        bool rows = true;
    } kinds[] = {
        {"RGBA PNG",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false); }},
        {"16-bit RGBA PNG",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false); }},
        {"RGB PNG",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_RGB, 8, false, false); }},
        {"16-bit RGB PNG with a transparent colour",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_RGB, 16, false, true); }},
        {"grey PNG",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_GRAY, 8, false, false); }},
        {"2-bit grey PNG with a transparent grey",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_GRAY, 2, false, true); }},
        {"grey and alpha PNG",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false); }},
        {"palette PNG",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_PALETTE, 4, false, false); }},
        {"palette PNG with transparent entries",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_PALETTE, 8, false, true); }},
        {"interlaced RGBA PNG, read whole",
         [](const wxString& f, int w, int h) { return WritePng(f, w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false); },
         false},
        {"JPEG", [](const wxString& f, int w, int h) { return WriteJpeg(f, w, h, 3, false); }},
        {"progressive JPEG", [](const wxString& f, int w, int h) { return WriteJpeg(f, w, h, 3, true); }},
        {"grey JPEG", [](const wxString& f, int w, int h) { return WriteJpeg(f, w, h, 1, false); }},
        {"CMYK JPEG, read whole", [](const wxString& f, int w, int h) { return WriteJpeg(f, w, h, 4, false); }, false},
        {"BMP, read whole",
         [](const wxString& f, int w, int h)
         {
             wxImage image(w, h, false);
             for (int i = 0; i < w * h * 3; ++i)
                 image.GetData()[i] = static_cast<unsigned char>(Sample(i / 3 % w, i / 3 / w, i % 3, 255));
             return image.SaveFile(f, wxBITMAP_TYPE_BMP);
         },
         false},
    };
    const wxSize photos[] = {{320, 240}, {1100, 830}, {213, 997}, {1000, 3}};
    int n = 0;
    for (const auto& kind : kinds)
        for (const wxSize& photo : photos)
        {
            SCOPED_TRACE(wxString::Format("%s of %d x %d", kind.what, photo.x, photo.y).ToStdString());
            const wxString source = dir.File(wxString::Format("%d.tmp", ++n));
            ASSERT_TRUE(kind.write(source, photo.x, photo.y));
            const std::vector<ImgConvertor::Target> targets = Sizes(dir.Path() + "/", wxString::Format("%d.jpg", n));
            const std::vector<std::string> alone = MadeAlone(source, targets);
            ASSERT_EQ(targets.size(), alone.size());
            PictureFile::ResetPeak();
            const ImgConvertor::SavedSizes saved = ImgConvertor::GetInstance()->SaveSizes(source, targets, true);
            EXPECT_TRUE(saved.read);
            ASSERT_EQ(targets.size(), saved.written);
            for (size_t i = 0; i < targets.size(); ++i)
                EXPECT_TRUE(ReadBytes(targets[i].file) == alone[i]) << "size " << i;
            EXPECT_FALSE(wxFileExists(source));
            // Read by rows, a large photo holds far less than its whole picture's eight bytes a
            // pixel: a few rows, and the coefficients of a progressive JPEG.
            const uint64_t pixels = uint64_t(photo.x) * uint64_t(photo.y);
            if (pixels > 500000)
            {
                EXPECT_EQ(kind.rows, PictureFile::GetAccounting().peak < pixels * 5);
            }
        }
    EXPECT_EQ(0u, PictureFile::GetAccounting().held);
    EXPECT_EQ(0, PictureFile::GetAccounting().decoding);
}

// A photo that turns out broken in its pixels makes no size and leaves the older pictures
// and the download as they were, whether it is read by rows or whole; a JPEG cut short is
// read as the toolkit reads it, its missing rows grey. A size that cannot be made ends the
// sizes made there, and the download stays.
TEST_F(PhotoSizes, ABrokenPhotoMakesNoSizeAndASizeNotMadeEndsTheSizes)
{
    const wxString png = dir.File("whole.png");
    ASSERT_TRUE(WritePng(png, 400, 300, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false));
    const wxString interlaced = dir.File("interlaced.png");
    ASSERT_TRUE(WritePng(interlaced, 400, 300, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false));
    const wxString jpeg = dir.File("whole.jpg");
    ASSERT_TRUE(WriteJpeg(jpeg, 400, 300, 3, false));
    for (const wxString& whole : {png, interlaced})
    {
        SCOPED_TRACE(whole.ToStdString());
        const std::string bytes = ReadBytes(whole);
        const wxString cut = dir.File("cut.tmp");
        ASSERT_TRUE(WriteBytes(cut, bytes.substr(0, bytes.size() / 2)));
        const std::vector<ImgConvertor::Target> targets = Sizes(dir.Path() + "/", "cut.jpg");
        for (const ImgConvertor::Target& target : targets)
            ASSERT_TRUE(WriteBytes(target.file, "older"));
        const ImgConvertor::SavedSizes saved = ImgConvertor::GetInstance()->SaveSizes(cut, targets, true);
        EXPECT_FALSE(saved.read);
        EXPECT_EQ(0u, saved.written);
        for (const ImgConvertor::Target& target : targets)
            EXPECT_EQ("older", ReadBytes(target.file));
        EXPECT_TRUE(wxFileExists(cut));
    }

    const std::string bytes = ReadBytes(jpeg);
    const wxString cut = dir.File("cut.jpg.tmp");
    ASSERT_TRUE(WriteBytes(cut, bytes.substr(0, bytes.size() / 2)));
    const std::vector<ImgConvertor::Target> targets = Sizes(dir.Path() + "/", "cutjpeg.jpg");
    const std::vector<std::string> alone = MadeAlone(cut, targets);
    ASSERT_EQ(targets.size(), alone.size());
    const ImgConvertor::SavedSizes saved = ImgConvertor::GetInstance()->SaveSizes(cut, targets, false);
    EXPECT_TRUE(saved.read);
    ASSERT_EQ(targets.size(), saved.written);
    for (size_t i = 0; i < targets.size(); ++i)
        EXPECT_TRUE(ReadBytes(targets[i].file) == alone[i]) << "size " << i;

    std::vector<ImgConvertor::Target> unusable = Sizes(dir.Path() + "/", "unusable.jpg");
    unusable[1].size = wxSize(0, 182);
    const ImgConvertor::SavedSizes some = ImgConvertor::GetInstance()->SaveSizes(jpeg, unusable, true);
    EXPECT_TRUE(some.read);
    EXPECT_EQ(1u, some.written);
    EXPECT_TRUE(wxFileExists(unusable[0].file));
    EXPECT_FALSE(wxFileExists(unusable[1].file));
    EXPECT_FALSE(wxFileExists(unusable[2].file));
    EXPECT_TRUE(wxFileExists(jpeg));
    EXPECT_EQ(0u, PictureFile::GetAccounting().held);
}
