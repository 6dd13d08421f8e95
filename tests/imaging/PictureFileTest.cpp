#include "imaging/PictureFile.h"

#include "data/ocr/SimpleOCRPicture.h"
#include "imaging/ImgConvertor.h"
#include "imaging/PictureRows.h"
#include "support/HugePictures.h"
#include "support/LogCapture.h"
#include "support/ProgressiveJpeg.h"
#include "support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>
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

// A BMP stores its height signed (negative: the rows top down) but its width is a size: the
// toolkit's decoder took a negative one for the picture's size and stopped at its own
// assertion. The header check refuses it, with a line saying why.
TEST_F(PictureFileTest, BmpsOfANegativeWidthAreRefusedBeforeTheDecoder)
{
    const std::string saved = ReadBytes(Save("p.bmp", wxImage(37, 21), wxBITMAP_TYPE_BMP));
    ASSERT_GT(saved.size(), 26u);
    const auto withSize = [&saved](int32_t width, int32_t height)
    {
        std::string bytes = saved;
        for (int i = 0; i < 4; ++i)
        {
            bytes[18 + i] = static_cast<char>((static_cast<uint32_t>(width) >> (8 * i)) & 0xFF);
            bytes[22 + i] = static_cast<char>((static_cast<uint32_t>(height) >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    struct Case
    {
        const char* name;
        int32_t width;
        int32_t height;
        bool read;
    };
    const Case cases[] = {
        {"rows bottom up", 37, 21, true},
        {"rows top down", 37, -21, true},
        {"a negative width", -37, 21, false},
        {"a negative width and height", -37, -21, false},
    };
    for (const Case& c : cases)
    {
        const wxString file = Write(wxString::Format("%s.bmp", c.name), withSize(c.width, c.height));
        LogCapture log;
        wxSize size;
        EXPECT_EQ(c.read, PictureFile::ReadSize(file, size)) << c.name;
        wxImage image;
        PictureFile::Reservation held;
        EXPECT_EQ(c.read, PictureFile::Load(file, image, held, 1000000, "photo")) << c.name;
        if (c.read)
        {
            EXPECT_EQ(wxSize(37, 21), size) << c.name;
            EXPECT_EQ(wxSize(37, 21), image.GetSize()) << c.name;
        }
        else
            EXPECT_TRUE(log.Contains("its header declares a negative width")) << c.name;
    }
}

TEST_F(PictureFileTest, TheLimitCountsPixelsAndAGifsFramesTogether)
{
    const wxString fits = Save("fits.png", wxImage(40, 25), wxBITMAP_TYPE_PNG);
    const wxString above = Save("above.png", wxImage(41, 25), wxBITMAP_TYPE_PNG);
    wxImage image;
    PictureFile::Reservation held;
    EXPECT_TRUE(PictureFile::Load(fits, image, held, 1000, "photo"));
    EXPECT_EQ(wxSize(40, 25), image.GetSize());
    LogCapture log;
    EXPECT_FALSE(PictureFile::Load(above, image, held, 1000, "photo"));
    EXPECT_FALSE(image.IsOk());
    EXPECT_TRUE(log.Contains("41 x 25")) << (log.Texts().empty() ? wxString() : log.Texts()[0]);
    // A type asked for refuses others.
    EXPECT_FALSE(PictureFile::Load(fits, image, held, 1000, "mask picture", wxBITMAP_TYPE_BMP));

    // Two frames of 20 x 20 on a screen of 20 x 20: 1200 pixels decoded (each frame counts
    // at least 1024), above a limit of 1000 that the screen alone would meet.
    std::string gif = HugePictures::Gif(20, 20);
    const std::string frame = gif.substr(gif.find(','), gif.size() - 1 - gif.find(','));
    gif.insert(gif.size() - 1, frame);
    const wxString frames = Write("frames.gif", gif);
    wxSize size;
    ASSERT_TRUE(PictureFile::ReadSize(frames, size));
    EXPECT_FALSE(PictureFile::Load(frames, image, held, 1000, "photo"));
    EXPECT_TRUE(PictureFile::Load(frames, image, held, 100000, "photo"));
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

// Regression: the toolkit's PNG decoder reads on past the end of a file without noticing: a
// list or phone picture of 229 bytes whose data chunk declared 1.7 GB kept a worker busy for
// twenty seconds. A PNG whose chunks run past the end of its file, or that ends before its
// end chunk, is no picture on any path (size, whole, rows, phone picture); bytes after the
// end chunk change nothing.
TEST_F(PictureFileTest, PngsCutShortAreNoPicturesOnAnyPath)
{
    wxImage picture(37, 21);
    picture.SetRGB(wxRect(0, 0, 37, 21), 255, 255, 255);
    const std::string whole = ReadBytes(Save("whole.png", picture, wxBITMAP_TYPE_PNG));
    const size_t data = whole.find("IDAT") - 4;
    const size_t end = whole.find("IEND") - 4;
    std::string overlong = whole.substr(0, data + 40);
    overlong.replace(data, 4, std::string("\x6a\x00\x00\xab", 4));
    const struct
    {
        const char* what;
        std::string bytes;
        bool picture;
    } cases[] = {
        {"a data chunk declaring 1.7 GB", overlong, false},
        {"cut in its data chunk", whole.substr(0, data + 20), false},
        {"cut before its end chunk", whole.substr(0, end), false},
        {"bytes after its end chunk", whole + std::string(100, 'x'), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString file = Write("cut.png", c.bytes);
        wxSize size;
        EXPECT_EQ(c.picture, PictureFile::ReadSize(file, size));
        wxImage image;
        PictureFile::Reservation held;
        EXPECT_EQ(c.picture, PictureFile::Load(file, image, held, PictureFile::MaxPhotoPixels, "photo"));
        held.Release();
        PictureFile::RowsOpened opened = PictureFile::RowsOpened::Whole;
        const std::unique_ptr<PictureRows> rows = PictureFile::OpenRows(
            file, PictureFile::MaxPhotoPixels, "photo", [](const wxSize&) { return 2; }, opened);
        EXPECT_EQ(c.picture, rows != nullptr);
        EXPECT_EQ(c.picture ? PictureFile::RowsOpened::Open : PictureFile::RowsOpened::Refused, opened);
        SimpleOCRPicture phone;
        EXPECT_EQ(c.picture, phone.LoadFromBitmap(file, true, 127));
    }
}

// Regression: a progressive JPEG of thousands of scans kept a decode busy for seconds
// (5000 x 5000 in 2090 scans: 11.8 s). One of more scans than the limit is refused
// undecoded on the photo, list-picture and phone-picture paths, and the refusal quotes
// its scans.
TEST_F(PictureFileTest, JpegsOfMoreScansThanTheLimitAreRefusedUndecoded)
{
    const int limit = static_cast<int>(PictureFile::MaxJpegScans);
    const struct
    {
        int scans;
        bool read;
    } cases[] = {{1, true}, {10, true}, {limit, true}, {limit + 1, false}, {ProgressiveJpeg::MaxScans, false}};
    for (const auto& c : cases)
    {
        const wxString file = Write(wxString::Format("scans%d.jpg", c.scans), ProgressiveJpeg::Make(64, 48, c.scans));
        LogCapture log;
        wxImage image;
        PictureFile::Reservation held;
        EXPECT_EQ(c.read, PictureFile::Load(file, image, held, PictureFile::MaxPhotoPixels, "photo")) << c.scans;
        EXPECT_EQ(c.read ? wxSize(64, 48) : wxDefaultSize, image.IsOk() ? image.GetSize() : wxDefaultSize);
        EXPECT_EQ(c.read, ImgConvertor::GetInstance()->Convert(file, wxSize(98, 76)) != nullptr) << c.scans;
        SimpleOCRPicture phone;
        EXPECT_EQ(c.read, phone.LoadFromBitmap(file, true, 127)) << c.scans;
        const wxString refusal =
            wxString::Format("of 64 x 48 pixels in %d scans: the limit is %d scans", c.scans, limit);
        // Each of the three paths tells its refusal.
        const std::vector<wxString> lines = log.Texts();
        EXPECT_EQ(c.read ? 0 : 3, std::count_if(lines.begin(), lines.end(),
                                                [&](const wxString& line) { return line.Contains(refusal); }))
            << c.scans;
    }
}

namespace
{

/// Waits until the gate's accounting meets the condition; false after ten seconds.
bool AccountingComesTo(const std::function<bool(const PictureFile::Accounting&)>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition(PictureFile::GetAccounting()))
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

// Regression: the gate bounded the decodes running at once, not the pictures held after
// their decode while they were scaled: a page of pictures just under the pixel limit took
// the program to 1.93 GB. A decoded picture holds its bytes until its holder lets it go,
// and a decode that would take the bytes held past the budget waits until it fits.
TEST_F(PictureFileTest, DecodedPicturesHoldTheirBytesUntilLetGoAndOthersWaitForTheBudget)
{
    // 3000 x 3000: 9 megapixels, some 72 MB while decoded and scaled; three fit the
    // budget, four do not.
    const wxString file = Write("big.png", HugePictures::Png(3000, 3000));
    ASSERT_EQ(0u, PictureFile::GetAccounting().held);
    wxImage images[3];
    PictureFile::Reservation held[3];
    uint64_t total = 0;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(PictureFile::Load(file, images[i], held[i], PictureFile::MaxPhotoPixels, "photo"));
        EXPECT_GE(held[i].Bytes(), uint64_t(3000) * 3000 * 4);
        total += held[i].Bytes();
    }
    ASSERT_LE(total, PictureFile::MaxBytesInFlight);
    ASSERT_GT(total + held[0].Bytes(), PictureFile::MaxBytesInFlight);
    EXPECT_EQ(total, PictureFile::GetAccounting().held);

    std::atomic<bool> done{false};
    std::thread fourth(
        [&done, path = wxString(file.wc_str())]
        {
            PictureFile::Reservation mine;
            wxImage image;
            done = PictureFile::Load(path, image, mine, PictureFile::MaxPhotoPixels, "photo");
        });
    EXPECT_TRUE(AccountingComesTo([](const PictureFile::Accounting& a) { return a.waiting == 1; }));
    EXPECT_FALSE(done);
    images[0] = wxImage();
    held[0].Release();
    fourth.join();
    EXPECT_TRUE(done);
    EXPECT_LE(PictureFile::GetAccounting().peak, PictureFile::MaxBytesInFlight);
    for (PictureFile::Reservation& reservation : held)
        reservation.Release();
    EXPECT_EQ(0u, PictureFile::GetAccounting().held);
}

// Many workers converting large pictures at once (the list pictures of a page) stay within
// the budget together, and give every byte back.
TEST_F(PictureFileTest, WorkersConvertingLargePicturesStayWithinTheBudget)
{
    const wxString file = Write("big.png", HugePictures::Png(3000, 3000));
    // Each worker has strings of its own, as download workers do: a wxString caches its
    // conversion to bytes, which several threads would write at once.
    std::vector<std::pair<wxString, wxString>> jobs;
    for (int i = 0; i < 8; ++i)
        jobs.emplace_back(wxString(file.wc_str()), dir.File(wxString::Format("S%d.jpg", i)));
    PictureFile::ResetPeak();
    std::vector<std::thread> workers;
    std::atomic<int> made{0};
    for (const auto& job : jobs)
        workers.emplace_back(
            [&made, &job]
            {
                made += ImgConvertor::GetInstance()->ConvertAndSave(job.first, job.second, wxSize(98, 76), false,
                                                                    wxBITMAP_TYPE_JPEG);
            });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(8, made);
    const PictureFile::Accounting accounting = PictureFile::GetAccounting();
    EXPECT_LE(accounting.peak, PictureFile::MaxBytesInFlight);
    EXPECT_GE(accounting.peak, uint64_t(3000) * 3000 * 4);
    EXPECT_EQ(0u, accounting.held);
    EXPECT_EQ(0, accounting.waiting);
}
