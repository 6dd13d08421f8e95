#include "imaging/ImgConvertor.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

using namespace Dravnel::Core;
using namespace Dravnel::Test;

namespace
{

const wxColour red(200, 0, 0);

wxImage Solid(int width, int height, const wxColour& colour = red)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// Near the colour: smooth scaling may shift a channel by a step or two.
bool IsColour(const wxImage& image, int x, int y, const wxColour& colour = red)
{
    return std::abs(image.GetRed(x, y) - colour.Red()) <= 3 && std::abs(image.GetGreen(x, y) - colour.Green()) <= 3 &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= 3;
}

class ImgConvertorTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxInitAllImageHandlers();
    }
    void SetUp() override { convertor = ImgConvertor::GetInstance(); }
    void TearDown() override { delete ImgConvertor::GetInstance(); }

    wxString SavePng(const wxImage& image, const wxString& name)
    {
        const wxString path = dir.File(name);
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }

    ImgConvertor* convertor = nullptr;
    TempDir dir;
};

} // namespace

// The picture sits one pixel left of (above) its slot on the axis it fills, and white lines
// frame it on the other axis. Each case probes the columns (or rows) at both frame lines
// and just inside them, and the canvas edges.
TEST_F(ImgConvertorTest, ScaleToFitGeometry)
{
    struct Case
    {
        wxSize picture;
        wxSize target;
        bool fitHeight;
        int first; // first frame line: x when fitted to the height, else y
        int last;  // second frame line, just past the picture
    };
    const Case cases[] = {
        {{800, 600}, {680, 505}, true, 3, 676}, {{1000, 500}, {256, 182}, false, 27, 155},
        {{640, 480}, {98, 76}, false, 1, 74},   {{400, 300}, {680, 505}, true, 3, 676},
        {{98, 76}, {98, 76}, false, 0, 76},     {{505, 680}, {680, 505}, true, 152, 527},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.picture.x << "x" << c.picture.y << " into " << c.target.x << "x"
                                        << c.target.y);
        const std::unique_ptr<wxImage> result = convertor->Convert(Solid(c.picture.x, c.picture.y), "photo", c.target);
        ASSERT_TRUE(result);
        ASSERT_EQ(c.target, result->GetSize());
        const int across = c.fitHeight ? c.target.y : c.target.x; // length of a frame line
        const int along = c.fitHeight ? c.target.x : c.target.y;
        auto white = [&](int at, int pos)
        { return c.fitHeight ? IsWhite(*result, at, pos) : IsWhite(*result, pos, at); };
        auto ink = [&](int at, int pos)
        { return c.fitHeight ? IsColour(*result, at, pos) : IsColour(*result, pos, at); };
        const int middle = across / 2;
        for (int pos : {0, middle, across - 2})
        {
            EXPECT_TRUE(white(c.first, pos)) << "first line at " << pos;
            if (c.first > 0)
            {
                EXPECT_TRUE(white(c.first - 1, pos)) << "before the picture at " << pos;
            }
            EXPECT_TRUE(ink(c.first + 1, pos)) << "picture's second line at " << pos;
            EXPECT_TRUE(ink(c.last - 1, pos)) << "picture's last line at " << pos;
            if (c.last < along)
            {
                EXPECT_TRUE(white(c.last, pos)) << "second line at " << pos;
            }
        }
        // Drawn one pixel before its slot on the filled axis: the canvas's last line stays white.
        EXPECT_TRUE(c.fitHeight ? IsWhite(*result, c.first + 2, across - 1)
                                : IsWhite(*result, across - 1, c.first + 2));
        EXPECT_TRUE(c.fitHeight ? IsColour(*result, c.first + 2, 0) : IsColour(*result, 0, c.first + 2));
    }
}

// A fitted picture is drawn into the canvas pixel for pixel as the toolkit's scaling makes
// it (bilinear when it grows on an axis, box averaging when it shrinks on both), so stored
// photos do not change with how they are made. Noise pictures make every rounding step show.
TEST_F(ImgConvertorTest, FittedPictureHasTheToolkitsScaledPixels)
{
    struct Case
    {
        wxSize picture;
        wxSize target;
        wxSize scaled; // the picture's size in the canvas
        wxPoint at;    // where its top left pixel goes
        wxImageResizeQuality quality;
    };
    constexpr wxImageResizeQuality bilinear = wxIMAGE_QUALITY_BILINEAR;
    constexpr wxImageResizeQuality box = wxIMAGE_QUALITY_BOX_AVERAGE;
    const Case cases[] = {
        {{320, 240}, {680, 505}, {673, 505}, {3, -1}, bilinear},
        {{200, 100}, {680, 505}, {680, 340}, {-1, 82}, bilinear},
        {{50, 80}, {256, 182}, {113, 182}, {71, -1}, bilinear},
        {{97, 61}, {98, 76}, {98, 61}, {-1, 7}, bilinear},
        {{1, 1}, {98, 76}, {76, 76}, {11, -1}, bilinear},
        {{3, 2}, {256, 182}, {256, 170}, {-1, 6}, bilinear},
        {{97, 76}, {98, 76}, {98, 76}, {-1, 0}, bilinear}, // wider only
        {{320, 240}, {256, 182}, {242, 182}, {7, -1}, box},
        {{640, 480}, {98, 76}, {98, 73}, {-1, 1}, box},
        {{1301, 977}, {256, 182}, {242, 182}, {7, -1}, box},
        {{680, 506}, {680, 505}, {678, 505}, {1, -1}, box}, // boxes of one and two pixels
        {{5000, 37}, {680, 505}, {680, 5}, {-1, 250}, box},
    };
    std::mt19937 noise(7);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.picture.x << "x" << c.picture.y << " into " << c.target.x << "x"
                                        << c.target.y);
        wxImage picture(c.picture, false);
        for (int i = 0; i < c.picture.x * c.picture.y * 3; ++i)
            picture.GetData()[i] = static_cast<unsigned char>(noise());
        const wxImage expected = picture.Scale(c.scaled.x, c.scaled.y, c.quality);
        const std::unique_ptr<wxImage> result = convertor->Convert(picture, "photo", c.target);
        ASSERT_TRUE(result);
        ASSERT_EQ(c.target, result->GetSize());
        // The first line and column of the picture lie under the frame or outside the canvas.
        int wrong = 0;
        for (int y = 1; y < c.scaled.y; ++y)
            for (int x = 1; x < c.scaled.x; ++x)
                for (int channel = 0; channel < 3; ++channel)
                {
                    const size_t in = (static_cast<size_t>(y) * c.scaled.x + x) * 3 + channel;
                    const size_t out = (static_cast<size_t>(c.at.y + y) * c.target.x + c.at.x + x) * 3 + channel;
                    if (result->GetData()[out] != expected.GetData()[in] && wrong++ == 0)
                        ADD_FAILURE() << "first difference at " << x << "," << y << " channel " << channel << ": "
                                      << int(result->GetData()[out]) << " instead of " << int(expected.GetData()[in]);
                }
        EXPECT_EQ(0, wrong);
    }
}

// A stored photo is written as its rows are made, without the canvas: its file holds the
// same bytes as the toolkit's JPEG of the converted picture, for every way a picture is
// fitted, for pictures with transparency, and for the centring kind.
TEST_F(ImgConvertorTest, SavedPhotoIsTheToolkitsJpegOfTheConvertedPicture)
{
    std::mt19937 noise(11);
    const auto picture = [&noise](int width, int height)
    {
        wxImage image(width, height, false);
        for (int i = 0; i < width * height * 3; ++i)
            image.GetData()[i] = static_cast<unsigned char>(noise());
        return image;
    };
    wxImage transparent = picture(120, 90);
    transparent.InitAlpha();
    for (int x = 0; x < 120; ++x)
        transparent.SetAlpha(x, x % 90, static_cast<unsigned char>(x * 2));
    wxImage masked = picture(64, 48);
    masked.SetMaskColour(masked.GetRed(5, 5), masked.GetGreen(5, 5), masked.GetBlue(5, 5));
    const struct
    {
        const char* what;
        wxImage picture;
        wxSize target;
        ImgConvertor::Type kind;
    } cases[] = {
        {"enlarged", picture(320, 240), {680, 505}, ImgConvertor::ScaleToFit},
        {"shrunk", picture(640, 480), {98, 76}, ImgConvertor::ScaleToFit},
        {"shrunk to the medium size", picture(320, 240), {256, 182}, ImgConvertor::ScaleToFit},
        {"its own size", picture(98, 76), {98, 76}, ImgConvertor::ScaleToFit},
        {"transparent", transparent, {256, 182}, ImgConvertor::ScaleToFit},
        {"masked", masked, {98, 76}, ImgConvertor::ScaleToFit},
        {"too flat to draw", picture(1000, 1), {98, 76}, ImgConvertor::ScaleToFit},
        {"centred", picture(300, 200), {256, 182}, ImgConvertor::CenterUnscaled},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        convertor->SetType(c.kind);
        const std::unique_ptr<wxImage> converted = convertor->Convert(c.picture, "photo", c.target);
        ASSERT_TRUE(converted);
        wxMemoryOutputStream expected;
        ASSERT_TRUE(converted->SaveFile(expected, wxBITMAP_TYPE_JPEG));
        const wxString target = dir.File("photo.jpg");
        ASSERT_TRUE(convertor->ConvertAndSave(c.picture, "photo", target, c.target, false, wxBITMAP_TYPE_JPEG));
        const std::string bytes = ReadBytes(target);
        ASSERT_EQ(expected.GetLength(), bytes.size());
        std::string wanted(bytes.size(), '\0');
        expected.CopyTo(wanted.data(), wanted.size());
        EXPECT_TRUE(wanted == bytes);
    }
}

TEST_F(ImgConvertorTest, CentringCutsALargerPictureAroundItsMiddle)
{
    wxImage pattern(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            pattern.SetRGB(x, y, x % 256, y, 7);
    convertor->SetType(ImgConvertor::CenterUnscaled);
    const std::unique_ptr<wxImage> result = convertor->Convert(pattern, "pattern", wxSize(256, 182));
    ASSERT_TRUE(result);
    // Drawn at (-22, -9): canvas (0, 0) shows the picture's (22, 9).
    EXPECT_EQ(22, result->GetRed(0, 0));
    EXPECT_EQ(9, result->GetGreen(0, 0));
    EXPECT_EQ((255 + 22) % 256, result->GetRed(255, 181));
    EXPECT_EQ(181 + 9, result->GetGreen(255, 181));

    // A smaller picture is centred on white; its transparent parts stay white.
    wxImage small = Solid(10, 4);
    small.InitAlpha();
    small.SetAlpha(0, 0, 0);
    const std::unique_ptr<wxImage> centred = convertor->Convert(small, "small", wxSize(20, 10));
    ASSERT_TRUE(centred);
    EXPECT_TRUE(IsWhite(*centred, 4, 3));
    EXPECT_TRUE(IsWhite(*centred, 5, 3)); // the transparent corner
    EXPECT_TRUE(IsColour(*centred, 6, 3));
    EXPECT_TRUE(IsColour(*centred, 14, 6));
    EXPECT_TRUE(IsWhite(*centred, 15, 6));
    EXPECT_TRUE(IsWhite(*centred, 14, 7));
}

TEST_F(ImgConvertorTest, UnknownKindAndInvalidPicturesGiveNothing)
{
    LogCapture log;
    EXPECT_FALSE(convertor->Convert(wxImage(), "empty.jpg", wxSize(98, 76)));
    EXPECT_EQ(std::vector<wxString>{"ImgConvertor::Convert file:'empty.jpg' is faild"}, log.Texts());
    log.Clear();
    EXPECT_FALSE(convertor->Convert(dir.File("missing.jpg"), wxSize(98, 76)));
    EXPECT_EQ(std::vector<wxString>{"ImgConvertor::Convert file:'" + dir.File("missing.jpg") + "' is faild"},
              log.Texts());
    log.Clear();
    EXPECT_FALSE(convertor->Rotate(dir.File("missing.jpg"), 1));
    EXPECT_TRUE(log.Lines().empty());

    convertor->SetType(static_cast<ImgConvertor::Type>(2));
    EXPECT_FALSE(convertor->Convert(Solid(10, 10), "photo", wxSize(98, 76)));
    EXPECT_FALSE(convertor->ConvertAndSave(Solid(10, 10), "photo", dir.File("out.jpg"), wxSize(98, 76), false,
                                           wxBITMAP_TYPE_JPEG));
    EXPECT_FALSE(wxFileExists(dir.File("out.jpg")));
    // DoScale ignores the kind; a picture too flat to scale leaves a white canvas.
    const std::unique_ptr<wxImage> flat = convertor->DoScale(Solid(1000, 1), wxSize(98, 76));
    ASSERT_TRUE(flat);
    EXPECT_TRUE(IsWhite(*flat, 50, 38));
}

TEST_F(ImgConvertorTest, TheSingleInstanceIsMadeAgainAfterDeletion)
{
    convertor->SetType(ImgConvertor::CenterUnscaled);
    EXPECT_EQ(convertor, ImgConvertor::GetInstance());
    delete convertor;
    convertor = ImgConvertor::GetInstance();
    EXPECT_EQ(ImgConvertor::ScaleToFit, convertor->GetType());
}

TEST_F(ImgConvertorTest, JpegPhotoBecomesTheThreeStoredSizes)
{
    wxImage photo(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            photo.SetRGB(x, y, x * 255 / 800, y * 255 / 600, 128);
    const wxString source = dir.File("download.tmp");
    ASSERT_TRUE(photo.SaveFile(source, wxBITMAP_TYPE_JPEG));

    const wxSize sizes[] = {{98, 76}, {256, 182}, {680, 505}};
    for (size_t i = 0; i < WXSIZEOF(sizes); ++i)
    {
        const wxString target = dir.File(wxString::Format("photo_%zu.jpg", i));
        const bool last = i + 1 == WXSIZEOF(sizes);
        ASSERT_TRUE(convertor->ConvertAndSave(source, target, sizes[i], last, wxBITMAP_TYPE_JPEG));
        wxImage stored;
        ASSERT_TRUE(stored.LoadFile(target, wxBITMAP_TYPE_ANY));
        EXPECT_EQ(sizes[i], stored.GetSize());
        EXPECT_TRUE(wxImage::FindHandler(wxBITMAP_TYPE_JPEG)->CanRead(target));
        EXPECT_EQ(!last, wxFileExists(source));
    }
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(3u, files.GetCount()); // no temporary files left behind
}

// Mended: a failed write returns false and keeps the source (and an older target).
TEST_F(ImgConvertorTest, FailedWriteKeepsTheSource)
{
    LogCapture log;
    const wxString source = SavePng(Solid(200, 100), "source.png");
    EXPECT_FALSE(
        convertor->ConvertAndSave(source, dir.File("missing/target.jpg"), wxSize(98, 76), true, wxBITMAP_TYPE_JPEG));
    EXPECT_TRUE(wxFileExists(source));
    EXPECT_TRUE(log.Contains("missing/target.jpg"));

    // An unknown picture type cannot be written: the temporary file goes, the old target stays.
    const wxString target = dir.File("target.xyz");
    ASSERT_TRUE(WriteBytes(target, "older"));
    wxLogNull quiet;
    EXPECT_FALSE(convertor->ConvertAndSave(source, target, wxSize(98, 76), true, wxBITMAP_TYPE_ANY));
    EXPECT_TRUE(wxFileExists(source));
    EXPECT_EQ("older", ReadBytes(target));
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(2u, files.GetCount());

    // An unreadable source is neither deleted nor replaced by anything.
    const wxString broken = dir.File("broken.jpg");
    ASSERT_TRUE(WriteBytes(broken, "not a picture"));
    EXPECT_FALSE(convertor->ConvertAndSave(broken, dir.File("out.jpg"), wxSize(98, 76), true, wxBITMAP_TYPE_JPEG));
    EXPECT_TRUE(wxFileExists(broken));
    EXPECT_FALSE(wxFileExists(dir.File("out.jpg")));
}

TEST_F(ImgConvertorTest, RotateTurnsAndFitsIntoTheFormerSize)
{
    // Blue top-left quarter on red.
    wxImage photo = Solid(680, 505);
    photo.SetRGB(wxRect(0, 0, 340, 252), 0, 0, 200);
    const wxString source = SavePng(photo, "photo.png");
    convertor->SetType(ImgConvertor::CenterUnscaled); // turning always scales
    ASSERT_TRUE(convertor->RotateAndSave(source, source, 1, true, wxBITMAP_TYPE_PNG));
    wxImage turned;
    ASSERT_TRUE(turned.LoadFile(source, wxBITMAP_TYPE_PNG)); // source and target may be one file
    ASSERT_EQ(wxSize(680, 505), turned.GetSize());
    // Drawn 375 × 505 at (152, -1), white lines at x 152 and 527.
    EXPECT_TRUE(IsWhite(turned, 151, 200));
    EXPECT_TRUE(IsWhite(turned, 152, 200));
    EXPECT_TRUE(IsColour(turned, 153, 200));
    EXPECT_TRUE(IsWhite(turned, 527, 200));
    EXPECT_TRUE(IsWhite(turned, 300, 504));
    // A quarter turn clockwise moves the top-left quarter to the top right.
    EXPECT_TRUE(IsColour(turned, 450, 100, wxColour(0, 0, 200)));
    EXPECT_TRUE(IsColour(turned, 250, 100));
    EXPECT_TRUE(IsColour(turned, 450, 400));

    const std::unique_ptr<wxImage> half = convertor->Rotate(SavePng(photo, "again.png"), 2);
    ASSERT_TRUE(half);
    EXPECT_TRUE(IsColour(*half, 600, 400, wxColour(0, 0, 200)));
    const std::unique_ptr<wxImage> none = convertor->Rotate(dir.File("again.png"), 7);
    ASSERT_TRUE(none);
    EXPECT_TRUE(IsColour(*none, 100, 100, wxColour(0, 0, 200)));
}

TEST_F(ImgConvertorTest, ConvertsOnWorkerThreads)
{
    const wxImage photo = Solid(640, 480);
    std::vector<std::thread> workers;
    std::vector<int> ok(4, 0);
    for (size_t i = 0; i < ok.size(); ++i)
        workers.emplace_back(
            [&, i]
            {
                const wxString target = dir.File(wxString::Format("worker_%zu.jpg", i));
                ok[i] = convertor->ConvertAndSave(photo, "photo", target, wxSize(256, 182), false, wxBITMAP_TYPE_JPEG);
            });
    for (std::thread& worker : workers)
        worker.join();
    for (size_t i = 0; i < ok.size(); ++i)
        EXPECT_EQ(1, ok[i]) << i;
}

// Regression: the workers took plain copies of the one picture they were all given, whose
// reference count is not atomic; under ThreadSanitizer this reported a race. The cases
// cover the paths that once shared it: an opaque picture scaled to its own size (which
// Scale hands back unchanged), a picture with transparency, and the centring kind.
TEST_F(ImgConvertorTest, SharedPictureIsOnlyReadByWorkers)
{
    wxImage transparent = Solid(120, 90);
    transparent.InitAlpha();
    transparent.SetAlpha(0, 0, 0);
    const struct
    {
        wxImage picture;
        wxSize target;
        ImgConvertor::Type kind;
    } cases[] = {{Solid(98, 76), wxSize(98, 76), ImgConvertor::ScaleToFit},
                 {transparent, wxSize(60, 45), ImgConvertor::ScaleToFit},
                 {transparent, wxSize(200, 100), ImgConvertor::CenterUnscaled}};
    for (const auto& c : cases)
    {
        convertor->SetType(c.kind);
        std::vector<std::thread> workers;
        std::vector<int> ok(4, 0);
        for (size_t i = 0; i < ok.size(); ++i)
            workers.emplace_back(
                [&, i]
                {
                    const std::unique_ptr<wxImage> result = convertor->Convert(c.picture, "shared", c.target);
                    ok[i] =
                        result && result->GetSize() == c.target && IsColour(*result, c.target.x / 2, c.target.y / 2);
                });
        for (std::thread& worker : workers)
            worker.join();
        for (size_t i = 0; i < ok.size(); ++i)
            EXPECT_EQ(1, ok[i]) << c.picture.GetWidth() << " into " << c.target.x << ", worker " << i;
    }
}
