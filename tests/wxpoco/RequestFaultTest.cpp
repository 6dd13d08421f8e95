// The HTTP client against faulty servers: ones that never answer or drip their answer,
// send more than any page may hold, would smuggle header lines, or present a certificate
// that is wrong in one way only.
#include "RawPeer.h"
#include "TestHttpServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "wxpoco/ClientTlsContext.h"
#include "wxpoco/RequestDeadline.h"
#include "wxpoco/wxDecompress.h"
#include "wxpoco/wxHTTPClient.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <wx/dir.h>
#include <wx/utils.h>

namespace
{

using Dravnel::Test::LogCapture;
using Dravnel::Test::RawPeer;
using Dravnel::Test::TestHttpServer;
using std::chrono::milliseconds;

// 1.5 seconds: long enough for an honest answer from loopback, short enough to wait out in a test.
const Poco::Timespan TestTimeout(1, 500 * 1000);
// Ends after a header line, not after the blank line, so that a test can add headers of its own
// before closing the head with an empty line.
const char* const PlainHead = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A short deadline for every client the test makes, and requests allowed again afterwards.
class RequestFaultTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Dravnel::Test::TrustTestAuthority();
        RequestDeadline::SetDefaultTimeout(TestTimeout);
    }
    // These settings are shared by the whole process and outlive the test. After CancelAll, new
    // requests are refused until AllowAll, so a test that stops halfway would otherwise make the
    // following ones fail.
    void TearDown() override
    {
        RequestDeadline::AllowAll();
        RequestDeadline::SetDefaultTimeout(Poco::Timespan(RequestDeadline::DefaultTimeoutSeconds, 0));
        wxDecompress::SetMaxInflatedSize(wxDecompress::DefaultMaxInflatedSize);
    }
};

TEST_F(RequestFaultTest, SilentAndDrippingServersFailWithinTheDeadline)
{
    const std::string body(200, 'b');
    const std::string answer = std::string(PlainHead) + "Content-Length: 200\r\n\r\n" + body;
    struct Case
    {
        const char* name;
        RawPeer::Behaviour behaviour;
        std::string answer;
        milliseconds pace;
        bool arrives;
    };
    // The last case is the control: its 62 bytes of head, the blank line and "ok" make 66 bytes,
    // which at 2 ms each take about 0.13 s. Having no Content-Length, its body ends when the peer
    // closes the connection.
    const Case cases[] = {
        {"silent", RawPeer::Behaviour::Silent, "", milliseconds(0), false},
        // A byte every 50 ms: the whole answer would take 15 s, each byte well within any
        // per-read time-out.
        {"dripping head and body", RawPeer::Behaviour::Drip, answer, milliseconds(50), false},
        {"slow but in time", RawPeer::Behaviour::Drip, std::string(PlainHead) + "\r\nok", milliseconds(2), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RawPeer peer(c.behaviour, c.answer, c.pace);
        const auto start = std::chrono::steady_clock::now();
        const wxString text = wxHTTPClient::GetAjax(wxString::FromUTF8(peer.Url("/page")), wxString());
        const double seconds = SecondsSince(start);
        EXPECT_EQ(c.arrives ? wxString("ok") : wxString(), text);
        if (!c.arrives)
        {
            // The lower bound shows that the deadline ended the request and not some earlier
            // failure, such as a refused connection. It lies a little under 1.5 s to allow for
            // timer differences.
            EXPECT_GE(seconds, 1.4);
            // Generous for a loaded machine; without the deadline these take 15 s or forever.
            EXPECT_LT(seconds, 5.0);
        }
    }
}

TEST_F(RequestFaultTest, DrippingHttpsServerFailsWithinTheDeadline)
{
    TestHttpServer secure("server");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(wxHTTPClient::GetAjax(wxString::FromUTF8(secure.Url("/drip?ms=50&n=300")), wxString()).empty());
    const double seconds = SecondsSince(start);
    EXPECT_GE(seconds, 1.4);
    EXPECT_LT(seconds, 5.0) << "the whole answer takes 15 s";
    // The same route with three quick bytes succeeds, so the failure above comes from the slowness
    // and not from TLS or the route.
    EXPECT_EQ("ddd", wxHTTPClient::GetAjax(wxString::FromUTF8(secure.Url("/drip?ms=1&n=3")), wxString()));
}

TEST_F(RequestFaultTest, ShortDeadlineWatchedAfterALongerOneStillEndsItsRequestInTime)
{
    // The watch sleeps until the earliest deadline it holds: a request with an earlier
    // deadline than those watched already must wake it.
    RequestDeadline::SetDefaultTimeout(Poco::Timespan(60, 0));
    // The future is declared after the peer, so it is destroyed first. The destructor of a future
    // from std::async waits for its task, so the request never outlives the peer it talks to.
    RawPeer first(RawPeer::Behaviour::Silent, std::string());
    std::future<wxString> waiting = std::async(
        std::launch::async, [&first] { return wxHTTPClient::GetAjax(wxString::FromUTF8(first.Url("/")), wxString()); });
    // The first request must be under way with its 60 s deadline before the default is shortened,
    // or the two deadlines would not overlap in the intended order.
    ASSERT_TRUE(first.WaitForHeads(1, milliseconds(10000)));

    RequestDeadline::SetDefaultTimeout(TestTimeout);
    RawPeer second(RawPeer::Behaviour::Silent, std::string());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(wxHTTPClient::GetAjax(wxString::FromUTF8(second.Url("/")), wxString()).empty());
    EXPECT_GE(SecondsSince(start), 1.4);
    EXPECT_LT(SecondsSince(start), 5.0) << "the first request's deadline is 60 s away";

    // The first request still has most of its 60 s left, so the cancel is what lets it finish
    // within the 4 s allowed below.
    RequestDeadline::CancelAll();
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(std::chrono::seconds(4)));
    EXPECT_TRUE(waiting.get().empty());
}

TEST_F(RequestFaultTest, CancelAllEndsWaitingRequestsAtOnceAndRefusesNewOnes)
{
    RequestDeadline::SetDefaultTimeout(Poco::Timespan(60, 0));
    RawPeer silent(RawPeer::Behaviour::Silent, std::string());
    // Over TLS too: the server answers after 6 s, long after the cancel.
    TestHttpServer secure("server");
    const std::string urls[] = {silent.Url("/"), secure.Url("/slow?ms=6000")};
    std::vector<std::future<wxString>> waiting;
    for (const std::string& url : urls)
        waiting.push_back(std::async(std::launch::async,
                                     [url] { return wxHTTPClient::GetAjax(wxString::FromUTF8(url), wxString()); }));
    ASSERT_TRUE(silent.WaitForHeads(1, milliseconds(10000)));
    // Polls for up to 10 s (1000 rounds of 10 ms) until the TLS server has seen its request. A
    // cancel sent earlier could meet a request that has not started and would test the refusal
    // instead of the interruption.
    for (int waited = 0; secure.Requests().empty() && waited < 1000; ++waited)
        std::this_thread::sleep_for(milliseconds(10));
    ASSERT_FALSE(secure.Requests().empty());

    const auto start = std::chrono::steady_clock::now();
    RequestDeadline::CancelAll();
    for (std::future<wxString>& request : waiting)
    {
        // 4 s is less than both the 6 s answer and the 60 s deadline, so a request that is ready
        // by then was ended by the cancel.
        ASSERT_EQ(std::future_status::ready, request.wait_for(std::chrono::seconds(4)));
        EXPECT_TRUE(request.get().empty());
    }
    EXPECT_LT(SecondsSince(start), 4.0);

    TestHttpServer server;
    EXPECT_TRUE(wxHTTPClient::GetAjax(wxString::FromUTF8(server.Url("/echo")), wxString()).empty());
    // The refusal happens before anything is sent: the server is up and would answer, yet it sees
    // no request. After AllowAll the same URL works.
    EXPECT_TRUE(server.Requests().empty());
    RequestDeadline::AllowAll();
    EXPECT_EQ("echo", wxHTTPClient::GetAjax(wxString::FromUTF8(server.Url("/echo")), wxString()));
}

TEST_F(RequestFaultTest, EndlessBodyFailsAtTheSizeLimit)
{
    // The limit ends these requests long before the deadline would.
    RequestDeadline::SetDefaultTimeout(Poco::Timespan(60, 0));
    // 256 * 1024 is the 262144 that the log message must name. The peer sends blocks of 65536
    // bytes, so the fifth one goes over the limit. The body is not compressed, which shows that
    // the limit holds for plain bodies as well.
    wxDecompress::SetMaxInflatedSize(256 * 1024);
    RawPeer endless(RawPeer::Behaviour::Endless, std::string(PlainHead) + "\r\n");
    const wxString url = wxString::FromUTF8(endless.Url("/huge?token=SECRET"));
    {
        LogCapture log;
        EXPECT_TRUE(wxHTTPClient::GetAjax(url, wxString()).empty());
        EXPECT_TRUE(log.Contains("exceeds the limit of 262144 bytes"));
        // The message may name the request, but the value in its query string must stay out of the
        // log.
        EXPECT_FALSE(log.Contains("SECRET"));
    }

    Dravnel::Test::TempDir temp;
    wxString previous;
    const bool hadTmp = wxGetEnv("TMPDIR", &previous);
    // With TMPDIR pointing to a directory of this test, the file count at the end covers just what
    // this download left behind. The old value is put back right after the call, because the
    // environment belongs to the whole process.
    wxSetEnv("TMPDIR", temp.Path());
    wxHTTPClient client;
    LogCapture log;
    const wxString path = wxHTTPClient::GetFile(url, client, nullptr, wxString());
    if (hadTmp)
        wxSetEnv("TMPDIR", previous);
    else
        wxUnsetEnv("TMPDIR");
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(log.Contains("exceeds the limit"));
    wxArrayString files;
    EXPECT_EQ(0u, wxDir::GetAllFiles(temp.Path(), &files)) << "no partial download stays behind";
}

TEST_F(RequestFaultTest, LineBreaksInHeadersAndCookiesNeverReachTheWire)
{
    RawPeer peer(RawPeer::Behaviour::Answer, std::string(PlainHead) + "Content-Length: 2\r\n\r\nok");
    wxHTTPClient client;
    LogCapture log;
    // Without their line breaks, values are still sent, while a name with a line break or NUL
    // makes the whole header drop out. The checks below tell these two outcomes apart.
    client.SetHeader("Referer", "http://site.test/\r\nX-Injected: value");
    client.SetHeader("X-Name\r\nX-Injected", "name");
    // The explicit length carries the text past the embedded NUL: 5 characters, the NUL and 10
    // more make 16. Without it the string would end at "X-Nul" and be a valid name.
    client.SetHeader(wxString(L"X-Nul\0X-Injected", 16), "nul");
    client.SetHeader("X-Kept", wxString(L"a\nb\0c", 5));
    Poco::Net::NameValueCollection cookies;
    // One cookie has the break in its value, the other in its name; both are kept with the break
    // removed.
    cookies.add("id", "7\r\nX-Injected: cookie");
    cookies.add("lang\nX-Injected: name", "de");
    client.SetCookies(cookies);
    const wxString url = wxString::FromUTF8(peer.Url("/headers"));
    // The headers and cookies belong to this client object, so the request goes through it and not
    // through the static GetAjax.
    ASSERT_TRUE(client.InitSession(url));
    ASSERT_NE(nullptr, client.GetStream(url, wxString()));

    ASSERT_TRUE(peer.WaitForHeads(1, milliseconds(5000)));
    const std::string head = peer.Heads()[0];
    // The search is for the start of a line: the words "X-Injected" may remain inside a value,
    // where they do no harm as a header.
    EXPECT_EQ(std::string::npos, head.find("\nX-Injected")) << head;
    EXPECT_EQ(std::string::npos, head.find('\0')) << head;
    // Every line ends with CR LF; no line break stands alone.
    for (size_t at = head.find('\n'); at != std::string::npos; at = head.find('\n', at + 1))
        EXPECT_EQ('\r', head[at - 1]) << head;
    EXPECT_NE(std::string::npos, head.find("\r\nReferer: http://site.test/X-Injected: value\r\n")) << head;
    EXPECT_NE(std::string::npos, head.find("\r\nX-Kept: abc\r\n")) << head;
    EXPECT_NE(std::string::npos, head.find("\r\nCookie: id=7X-Injected: cookie; langX-Injected: name=de\r\n")) << head;
    EXPECT_EQ(std::string::npos, head.find("X-Name")) << head;
    // The two names refused are the one with CR LF and the one with the NUL. Texts() without a
    // level does not count the four warnings that are compared next.
    EXPECT_EQ(2u, log.Texts().size()) << "the two refused names";
    // Regression: the refused values were logged, session cookies included.
    EXPECT_EQ(log.Texts(wxLOG_Warning),
              (std::vector<wxString>{"Line breaks removed from the value of the request header 'Referer'",
                                     "Line breaks removed from the value of the request header 'X-Kept'",
                                     "Line breaks removed from the value of the request header 'Cookie'",
                                     "Line breaks removed from the value of the request header 'Cookie'"}));
    for (const auto& line : log.Lines())
        EXPECT_FALSE(line.text.Contains("site.test") || line.text.Contains("cookie")) << line.text;
}

/// Certificates of a second test authority that are wrong in one way only, served on
/// 127.0.0.1, against a client that trusts that authority.
TEST_F(RequestFaultTest, WrongNameAndExpiredCertificatesAreRefusedOnLoopback)
{
    // "second-server" is the control case: it is accepted under the same authority, so the other
    // two are refused for their name or their dates and not for their issuer.
    ClientTlsContext::SetAuthorities(Dravnel::Test::TlsFile("second-ca.pem"));
    struct Case
    {
        const char* certificate;
        bool accepted;
    };
    for (const Case& c : {Case{"second-server", true}, Case{"wrongname", false}, Case{"expired", false}})
    {
        SCOPED_TRACE(c.certificate);
        TestHttpServer server(c.certificate);
        LogCapture log;
        const wxString text = wxHTTPClient::GetAjax(wxString::FromUTF8(server.Url("/echo")), wxString());
        EXPECT_EQ(c.accepted ? wxString("echo") : wxString(), text);
        EXPECT_EQ(c.accepted, !server.Requests().empty()) << "a refused server sees no request";
        if (!c.accepted)
        {
            EXPECT_TRUE(log.Contains("certificate verify failed")) << (log.Texts().empty() ? "" : log.Texts()[0]);
        }
    }
    // The trusted authorities are shared by every TLS client, and TearDown of this fixture does
    // not reset them.
    Dravnel::Test::TrustTestAuthority();
}

} // namespace
