/*
 * Tests wxHTTPClient against real peers on the loopback address: a plain HTTP server shared by a
 * suite, HTTPS servers made for single tests, and tinyproxy. A test either uses static helpers
 * such as GetAjax, GetFile and CheckProxy, or makes a client, calls InitSession and then
 * GetStream. Bodies are compared with what the server generates, and the recorded requests show
 * what was really sent. LogCapture shows how many lines a failure writes and that they hold no
 * query.
 */
#include "wxpoco/wxHTTPClient.h"

#include "ExternalPeer.h"
#include "TestHttpServer.h"
#include "TinyProxy.h"
#include "data/ProxyData.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "wxpoco/wxDecompress.h"

#include <fstream>
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/stdstream.h>
#include <wx/utils.h>

namespace
{

using Dravnel::Core::ProxyData;
using Dravnel::Test::ExternalPeer;
using Dravnel::Test::LogCapture;
using Dravnel::Test::RecordedRequest;
using Dravnel::Test::TempDir;
using Dravnel::Test::TestHttpServer;
using Dravnel::Test::TinyProxy;

// Shares one server among the tests of a suite, as starting one for each test is not needed. Since
// the server outlives a single test, the tests look up their requests by distinct targets.
class HttpClientTest : public testing::Test
{
public:
    // ProxyTest inherits this, so that suite gets a server of its own, made and deleted separately
    // from the one of this suite.
    static void SetUpTestSuite()
    {
        Dravnel::Test::TrustTestAuthority();
        s_server = new TestHttpServer();
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

protected:
    void SetUp() override { Dravnel::Test::TrustTestAuthority(); }

    static wxString Url(const std::string& path) { return wxString::FromUTF8(s_server->Url(path)); }

    static TestHttpServer* s_server;
};

TestHttpServer* HttpClientTest::s_server = nullptr;

/// The body of a GET through a fresh client, inflated and decoded as the download commands do.
wxString FetchPage(const wxString& url, const wxString& contentType)
{
    wxHTTPClient client;
    // The words returned when no body could be had differ from the empty text of a failed
    // inflation, so a test can tell the two apart.
    if (!client.InitSession(url))
        return "no session";
    std::unique_ptr<wxPocoInputStream> stream = client.GetStream(url, wxString());
    if (!stream)
        return "no stream";
    // The body reads from the stream as Decompress asks for data, so the stream must outlive it;
    // locals end in reverse order, which ensures this.
    wxStdInputStream body(*stream);
    return wxDecompress::Decompress(body, contentType);
}

TEST_F(HttpClientTest, CompressedBodiesArriveAsTextInEveryCharset)
{
    LogCapture log;
    for (const std::string charset : {"utf-8", "windows-1251", "iso-8859-1"})
        for (const std::string coding : {"gzip", "deflate"})
        {
            SCOPED_TRACE(charset + " " + coding);
            const wxString url = Url("/page?lines=300&charset=" + charset + "&enc=" + coding);
            EXPECT_EQ(wxString::FromUTF8(TestHttpServer::PageText(charset, 300)),
                      FetchPage(url, wxString::FromUTF8("text/html; charset=" + charset)));
        }
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(HttpClientTest, GetAjaxReturnsAPlainBodyAsText)
{
    EXPECT_EQ(wxString::FromUTF8(TestHttpServer::PageText("utf-8", 5)),
              wxHTTPClient::GetAjax(Url("/page?lines=5&charset=utf-8"), wxString()));
    RecordedRequest request;
    ASSERT_TRUE(s_server->FindRequest("/page?lines=5", request));
    EXPECT_EQ("GET", request.method);
    EXPECT_EQ("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8", request.headers.get("Accept"));
    EXPECT_EQ("Mozilla/5.0 (Windows NT 5.1; rv:29.0) Gecko/20100101 Firefox/29.0", request.headers.get("User-Agent"));
    EXPECT_EQ("Close", request.headers.get("Connection"));
}

TEST_F(HttpClientTest, BodyOfAnExactMultipleOfTheBlockIsReadWhole)
{
    // 2048 is twice 1024 and 1025 is one more than it, so a loop reading 1024 bytes at a time
    // would end once on a full block and once on a single byte.
    EXPECT_EQ(wxString(2048, 'a'), wxHTTPClient::GetAjax(Url("/sized?n=2048"), wxString()));
    EXPECT_EQ(wxString(1025, 'a'), wxHTTPClient::GetAjax(Url("/sized?n=1025"), wxString()));
}

TEST_F(HttpClientTest, StatusOtherThan200GivesNullAndOneLogLine)
{
    // 204 and 206 are successes in HTTP, yet they are refused here just like the errors.
    for (const char* path : {"/redirect", "/status/404", "/status/500", "/status/204", "/status/206"})
    {
        SCOPED_TRACE(path);
        LogCapture log;
        wxHTTPClient client;
        ASSERT_TRUE(client.InitSession(Url(path)));
        EXPECT_EQ(nullptr, client.GetStream(Url(path), wxString()));
        // The expected number is the last part of the path, 404 for /status/404; the redirect's
        // path has none, so 302 is given.
        const wxString status = path == std::string("/redirect") ? "302" : wxString(path).AfterLast('/');
        EXPECT_EQ(std::vector<wxString>{"Got not expect status: " + status}, log.Texts());
    }
    // Nothing was followed.
    RecordedRequest request;
    EXPECT_FALSE(s_server->FindRequest("/page?charset=utf-8&enc=identity", request));
}

TEST_F(HttpClientTest, NotLogExceptionSilencesFailures)
{
    LogCapture log;
    wxHTTPClient client;
    client.NotLogException();
    ASSERT_TRUE(client.InitSession(Url("/status/404")));
    EXPECT_EQ(nullptr, client.GetStream(Url("/status/404"), wxString()));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(HttpClientTest, PostSendsTheBodyAndAnEmptyPostIsAGet)
{
    EXPECT_EQ("echo", wxHTTPClient::GetAjax(Url("/echo?post=1"), "a=1&b=two"));
    RecordedRequest request;
    ASSERT_TRUE(s_server->FindRequest("/echo?post=1", request));
    EXPECT_EQ("POST", request.method);
    EXPECT_EQ("a=1&b=two", request.body);
    EXPECT_EQ("9", request.headers.get("Content-Length"));

    EXPECT_EQ("echo", wxHTTPClient::GetAjax(Url("/echo?post=0"), wxString()));
    ASSERT_TRUE(s_server->FindRequest("/echo?post=0", request));
    EXPECT_EQ("GET", request.method);
}

TEST_F(HttpClientTest, RequestTargetIsPercentEncodedOnce)
{
    RecordedRequest request;
    wxHTTPClient::GetAjax(Url("/echo?q=") + wxString::FromUTF8("Привет мир"), wxString());
    ASSERT_TRUE(s_server->FindRequest("/echo?q=", request));
    // Each Cyrillic letter is two UTF-8 bytes and so two escapes; the space becomes %20, not a
    // plus sign.
    EXPECT_EQ("/echo?q=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%20%D0%BC%D0%B8%D1%80", request.uri);

    LogCapture log; // the server knows no such page
    wxHTTPClient::GetAjax(Url("/a%20b?x=%41"), wxString());
    ASSERT_TRUE(s_server->FindRequest("/a", request));
    // The percent sign itself is escaped, as %25, so %20 arrives as %2520. Callers must therefore
    // pass addresses that are not encoded yet.
    EXPECT_EQ("/a%2520b?x=%2541", request.uri);
}

TEST_F(HttpClientTest, SetHeaderReplacesAndCookiesJoin)
{
    wxHTTPClient client;
    client.SetHeader("Referer", "http://first/");
    client.SetHeader("Referer", "http://second/");
    Poco::Net::NameValueCollection cookies;
    cookies.add("session", "abc");
    cookies.add("lang", "de");
    client.SetCookies(cookies);
    ASSERT_TRUE(client.InitSession(Url("/echo?headers")));
    ASSERT_NE(nullptr, client.GetStream(Url("/echo?headers"), wxString()));
    RecordedRequest request;
    ASSERT_TRUE(s_server->FindRequest("/echo?headers", request));
    EXPECT_EQ("http://second/", request.headers.get("Referer"));
    EXPECT_EQ("session=abc; lang=de", request.headers.get("Cookie"));
}

TEST_F(HttpClientTest, BadUrlsAndDeadPeersGiveEmptyResultsWithALogLine)
{
    const std::string closed = "http://127.0.0.1:" + std::to_string(Dravnel::Test::FreeLoopbackPort()) + "/";
    const wxString secretQuery = "?clientID=42&dedozizir=SECRET-TOKEN";
    for (const wxString& url : {wxString("http://[broken"), wxString("gopher://127.0.0.1/"), wxString(closed)})
    {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_TRUE(wxHTTPClient::GetAjax(url + secretQuery, wxString()).empty());
        ASSERT_EQ(1u, log.Texts().size());
        EXPECT_FALSE(log.Texts()[0].Contains("SECRET")) << "queries can carry session tokens: " << log.Texts()[0];
    }
    LogCapture log;
    wxHTTPClient client;
    EXPECT_FALSE(client.InitSession("http://[broken"));
    EXPECT_EQ(nullptr, client.GetStream("http://[broken", wxString()));
    // Each of the two calls logs its own failure, while GetAjax above gave one line for the same
    // kind of bad address.
    EXPECT_EQ(2u, log.Texts().size());
}

TEST_F(HttpClientTest, GetFileWritesUniqueTemporaryFiles)
{
    TempDir temp;
    wxString previous;
    // Whether the variable was set is kept apart from its value, since an unset one must be
    // removed again and not set to an empty text.
    const bool hadTmp = wxGetEnv("TMPDIR", &previous);
    // GetFile puts its files into the temporary folder of the system; pointing that at the test's
    // own folder lets them be counted.
    wxSetEnv("TMPDIR", temp.Path());

    wxHTTPClient first;
    Poco::Net::NameValueCollection cookies;
    cookies.add("id", "7");
    const wxString one = wxHTTPClient::GetFile(Url("/sized?n=3000&c=1"), first, &cookies, wxString());
    wxHTTPClient second;
    const wxString two = wxHTTPClient::GetFile(Url("/sized?n=3000"), second, nullptr, wxString());
    wxHTTPClient failing;
    LogCapture log;
    const wxString none = wxHTTPClient::GetFile(Url("/status/404"), failing, nullptr, wxString());

    // Restored before the first ASSERT, which could leave the function early and keep the process
    // on a folder that TempDir removes.
    if (hadTmp)
        wxSetEnv("TMPDIR", previous);
    else
        wxUnsetEnv("TMPDIR");

    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    EXPECT_NE(one, two);
    EXPECT_EQ(temp.Path(), wxFileName(one).GetPath());
    EXPECT_EQ(std::string(3000, 'a'), Dravnel::Test::ReadBytes(one));
    EXPECT_EQ(std::string(3000, 'a'), Dravnel::Test::ReadBytes(two));
    EXPECT_TRUE(none.empty());
    wxArrayString files;
    // Two files for three calls: the failed download leaves none behind.
    EXPECT_EQ(2u, wxDir::GetAllFiles(temp.Path(), &files));
    RecordedRequest request;
    ASSERT_TRUE(s_server->FindRequest("/sized?n=3000&c=1", request));
    EXPECT_EQ("id=7", request.headers.get("Cookie", ""));
}

TEST_F(HttpClientTest, HttpsBodyArrivesFromAServerTheClientTrusts)
{
    TestHttpServer secure("server");
    LogCapture log;
    EXPECT_EQ(wxString::FromUTF8(TestHttpServer::PageText("windows-1251", 40)),
              FetchPage(wxString::FromUTF8(secure.Url("/page?lines=40&charset=windows-1251&enc=gzip")),
                        "text/html; charset=windows-1251"));
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(HttpClientTest, UntrustedServerCertificateFailsWithALogLine)
{
    TestHttpServer impostor("untrusted");
    LogCapture log;
    EXPECT_TRUE(wxHTTPClient::GetAjax(wxString::FromUTF8(impostor.Url("/echo")), wxString()).empty());
    ASSERT_EQ(1u, log.Texts().size());
    EXPECT_TRUE(log.Texts()[0].Lower().Contains("certificate")) << log.Texts()[0];
    // The certificate is refused during the handshake, so no request, and with it no path or
    // query, reached the impostor.
    EXPECT_TRUE(impostor.Requests().empty());
}

TEST_F(HttpClientTest, DecompressionBombFromTheServerFailsThePage)
{
    // 1 MiB, below the size asked of the server. The limit is process-wide and put back before the
    // checks.
    wxDecompress::SetMaxInflatedSize(1 << 20);
    LogCapture log;
    const wxString text = FetchPage(Url("/bomb?mb=4"), "text/html; charset=utf-8");
    wxDecompress::SetMaxInflatedSize(wxDecompress::DefaultMaxInflatedSize);
    // Empty rather than one of FetchPage's words, so the stream did open and the inflation was
    // what failed.
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(log.Contains("exceeds the limit"));
}

// Gives each test a tinyproxy of its own in front of the suite's server, as the fixture object and
// its members are made anew for each test.
class ProxyTest : public HttpClientTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base version, which must still run to set up trust in the test
        // authority.
        HttpClientTest::SetUp();
        // A proxy that cannot start fails the test: the proxy paths must not go untested.
        ASSERT_TRUE(m_proxy.IsReady()) << "tinyproxy did not start on port " << m_proxy.Port();
    }

    TinyProxy m_proxy;
};

TEST_F(ProxyTest, RequestThroughTinyproxyArrivesAtTheServer)
{
    wxHTTPClient client;
    client.SetProxy("127.0.0.1", m_proxy.Port());
    ASSERT_TRUE(client.InitSession(Url("/echo?via=proxy")));
    std::unique_ptr<wxPocoInputStream> stream = client.GetStream(Url("/echo?via=proxy"), wxString());
    ASSERT_NE(nullptr, stream);
    stream.reset();
    RecordedRequest request;
    ASSERT_TRUE(s_server->FindRequest("/echo?via=proxy", request));
    // The server would also answer a client that ignored the proxy; the Via header, added by
    // tinyproxy, proves the way taken.
    EXPECT_NE(std::string::npos, request.headers.get("Via", "").find("tinyproxy")) << request.headers.get("Via", "");
}

TEST_F(ProxyTest, CheckProxyPassesAWorkingProxyAndFailsSlowOrDeadOnes)
{
    ProxyData proxy("127.0.0.1", m_proxy.Port(), "", "", "");
    // The last argument is text the page must contain; with an empty one a 200 answer in time is
    // enough.
    EXPECT_TRUE(wxHTTPClient::CheckProxy(&proxy, Url("/page?charset=utf-8"), "<title>"));
    EXPECT_FALSE(wxHTTPClient::CheckProxy(&proxy, Url("/page?charset=utf-8"), "not on the page"));
    EXPECT_TRUE(wxHTTPClient::CheckProxy(&proxy, Url("/echo"), wxString()));
    EXPECT_FALSE(wxHTTPClient::CheckProxy(&proxy, Url("/status/403"), wxString()));

    LogCapture log;
    // The answer takes longer than the proxy check's 1 second.
    EXPECT_FALSE(wxHTTPClient::CheckProxy(&proxy, Url("/slow?ms=1500"), wxString()));
    // A delay of 200 ms fits into the second, so a proxy that is merely a little slow still
    // passes.
    EXPECT_TRUE(wxHTTPClient::CheckProxy(&proxy, Url("/slow?ms=200"), wxString()));
    ProxyData dead("127.0.0.1", Dravnel::Test::FreeLoopbackPort(), "", "", "");
    EXPECT_FALSE(wxHTTPClient::CheckProxy(&dead, Url("/echo"), wxString()));
    // The proxy check's client logs nothing of its failures.
    EXPECT_TRUE(log.Texts().empty());
}

} // namespace
