#include "TestHttpServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "wxpoco/wxDecompress.h"
#include "wxpoco/wxHTTPClient.h"

#include <gtest/gtest.h>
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
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxImage picture(4, 3);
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

TEST_F(GetLoactionTest, PictureBeyondTheSizeLimitIsNotRead)
{
    wxDecompress::SetMaxInflatedSize(16);
    LogCapture log;
    EXPECT_FALSE(
        wxHTTPClient::GetLoaction(Url("/map.png?center=50.9375,6.9603"), m_dir.File("map.png"), wxBITMAP_TYPE_PNG));
    wxDecompress::SetMaxInflatedSize(wxDecompress::DefaultMaxInflatedSize);
    EXPECT_FALSE(wxFileExists(m_dir.File("map.png")));
    EXPECT_TRUE(log.Contains("exceeds the limit of 16 bytes"));
    for (const wxString& line : log.Texts())
        EXPECT_FALSE(line.Contains("50.9375")) << line;
}

} // namespace
