/*
 * Tests wxHTTPClient::GetLoaction, which downloads a picture and saves it to a file, against a
 * local server. The fixture serves a tiny PNG made in memory, and one test adds larger pictures of
 * its own. The tests ask for a save into a temporary folder and then look at the returned value,
 * the file, the request the server recorded or the captured log lines. Failing requests with
 * coordinates in their query also check that these stay out of the log.
 */
#include "TestHttpServer.h"
#include "imaging/PictureFile.h"
#include "support/HugePictures.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "wxpoco/wxDecompress.h"
#include "wxpoco/wxHTTPClient.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/mstream.h>

namespace
{

using Dravnel::Test::LogCapture;
using Dravnel::Test::TempDir;
using Dravnel::Test::TestHttpServer;

class GetLoactionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Dravnel::Test::TrustTestAuthority();
        // SetUp runs before each test, so the handler is added only when it is not there yet;
        // wxImage then owns it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxImage picture(4, 3);
        // One coloured pixel lets a test tell that the saved file holds this picture and not just
        // one of its size.
        picture.SetRGB(1, 2, 200, 10, 30);
        wxMemoryOutputStream png;
        ASSERT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));
        std::string bytes(png.GetLength(), '\0');
        png.CopyTo(bytes.data(), bytes.size());
        m_server.AddStatic("/map.png", "image/png", bytes);
    }

    wxString Url(const std::string& path) const { return wxString::FromUTF8(m_server.Url(path)); }

    TestHttpServer m_server;
    TempDir m_dir;
};

TEST_F(GetLoactionTest, SavesThePictureInTheGivenFormat)
{
    const wxString path = m_dir.File("map.png");
    ASSERT_TRUE(wxHTTPClient::GetLoaction(Url("/map.png"), path, wxBITMAP_TYPE_PNG));
    wxImage saved(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(saved.IsOk());
    EXPECT_EQ(4, saved.GetWidth());
    EXPECT_EQ(200, saved.GetRed(1, 2));

    Dravnel::Test::RecordedRequest request;
    ASSERT_TRUE(m_server.FindRequest("/map.png", request));
    EXPECT_EQ("*/*", request.headers.get("Accept"));
    EXPECT_EQ("image/*", request.headers.get("Content-Type"));
}

TEST_F(GetLoactionTest, EncodedQueryIsNotEncodedTwice)
{
    // The address is already encoded: encoding it again would turn %20 into %2520. GetAjax, by
    // contrast, does encode a percent sign.
    ASSERT_TRUE(wxHTTPClient::GetLoaction(Url("/map.png?center=Main%20St%205,Berlin"), m_dir.File("map.png"),
                                          wxBITMAP_TYPE_PNG));
    Dravnel::Test::RecordedRequest request;
    ASSERT_TRUE(m_server.FindRequest("/map.png", request));
    EXPECT_EQ("/map.png?center=Main%20St%205,Berlin", request.uri);
}

TEST_F(GetLoactionTest, BodyThatIsNoPictureGivesFalse)
{
    const wxString path = m_dir.File("text.png");
    LogCapture log;
    EXPECT_FALSE(wxHTTPClient::GetLoaction(Url("/echo"), path, wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_FALSE(wxHTTPClient::GetLoaction(Url("/status/404"), path, wxBITMAP_TYPE_PNG));
    // Only the 404 is logged, so the body that is no picture fails without a line.
    EXPECT_EQ(std::vector<wxString>{"Got not expect status: 404"}, log.Texts());
}

TEST_F(GetLoactionTest, PictureThatCannotBeWrittenGivesFalseWithALogLine)
{
    LogCapture log;
    // A map address carries the user's location in its query, which no log line may show.
    EXPECT_FALSE(wxHTTPClient::GetLoaction(Url("/map.png?center=50.9375,6.9603&zoom=14"),
                                           m_dir.File("missing/folder/map.png"), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(log.Contains("Can't save the picture"));
    for (const wxString& line : log.Texts())
        EXPECT_FALSE(line.Contains("50.9375")) << line;
}

// The map service's picture was decoded by wxImage::LoadFile, outside the picture limits and
// the memory budget of decoded pictures: a small file could declare gigabytes of pixels.
TEST_F(GetLoactionTest, PictureDeclaringMorePixelsThanAPhotoIsRefusedUndecoded)
{
    using Dravnel::Core::PictureFile;
    // One column decides: 5000 x 5000 is 25,000,000 pixels and passes, 5001 x 5000 is 25,005,000
    // and is refused.
    m_server.AddStatic("/huge.png", "image/png", Dravnel::Test::HugePictures::Png(5001, 5000));
    m_server.AddStatic("/fits.png", "image/png", Dravnel::Test::HugePictures::Png(5000, 5000));
    LogCapture log;
    // The peak is cleared first, so that the zero found below tells about this request and not
    // about earlier tests.
    PictureFile::ResetPeak();
    EXPECT_FALSE(
        wxHTTPClient::GetLoaction(Url("/huge.png?center=50.9375,6.9603"), m_dir.File("huge.png"), wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(wxFileExists(m_dir.File("huge.png")));
    EXPECT_TRUE(log.Contains("Refused the map picture"));
    EXPECT_TRUE(log.Contains("5001 x 5000 pixels"));
    EXPECT_EQ(0u, PictureFile::GetAccounting().peak) << "nothing was decoded";
    for (const wxString& line : log.Texts())
        EXPECT_FALSE(line.Contains("50.9375")) << line;

    // A picture within the limit is decoded within the budget, which it gives back.
    EXPECT_TRUE(wxHTTPClient::GetLoaction(Url("/fits.png"), m_dir.File("fits.png"), wxBITMAP_TYPE_PNG));
    EXPECT_GT(PictureFile::GetAccounting().peak, 0u);
    EXPECT_EQ(0u, PictureFile::GetAccounting().held);
    // Only the picture itself is left in its folder.
    wxArrayString files;
    // The refused picture was meant for the same folder, so a count of one also shows that it left
    // nothing behind.
    wxDir::GetAllFiles(m_dir.Path(), &files);
    EXPECT_EQ(1u, files.size()) << wxJoin(files, ' ');
}

TEST_F(GetLoactionTest, PictureBeyondTheSizeLimitIsNotRead)
{
    // The limit of wxDecompress also bounds this download. Sixteen bytes are fewer than a PNG's
    // signature and header chunk take, so even the tiny picture exceeds it.
    wxDecompress::SetMaxInflatedSize(16);
    LogCapture log;
    EXPECT_FALSE(
        wxHTTPClient::GetLoaction(Url("/map.png?center=50.9375,6.9603"), m_dir.File("map.png"), wxBITMAP_TYPE_PNG));
    // The limit is shared by the whole process, so it is put back before the checks and later
    // tests see the default.
    wxDecompress::SetMaxInflatedSize(wxDecompress::DefaultMaxInflatedSize);
    EXPECT_FALSE(wxFileExists(m_dir.File("map.png")));
    EXPECT_TRUE(log.Contains("exceeds the limit of 16 bytes"));
    for (const wxString& line : log.Texts())
        EXPECT_FALSE(line.Contains("50.9375")) << line;
}

} // namespace
