/*
 * Tests the request layer from building a URL to unpacking the answer. Requests go through one
 * Authentication client to a local HTTP server, or to a raw peer that stays silent or sends
 * without end, and the tests then look at the answer, the log and the requests the server
 * recorded. Tag parsing and decompression are also tested directly on prepared text and bytes.
 * Deadlines, cancellation and the size limit are static settings shared by the whole process, so
 * the fixture that changes them puts them back after each test.
 */
#include "core/authentication/Authentication.h"

#include "RawPeer.h"
#include "TestHttpServer.h"
#include "core/ILoading.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/authentication/PageRequestParam.h"
#include "core/authentication/UserMessage.h"
#include "support/LogCapture.h"
#include "wxpoco/RequestDeadline.h"
#include "wxpoco/wxDecompress.h"

#include <Poco/DeflatingStream.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/URI.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using namespace Dravnel;
using Core::Authentication;
using Core::PageRequestParam;
using Dravnel::Test::LogCapture;
using Dravnel::Test::TestHttpServer;

namespace
{

// Stands in for the progress display. Only the repaint calls are counted, which lets a test prove
// that the display was kept alive during a blocking request.
class CountingLoading : public Core::ILoading
{
public:
    int GetProgressWeight() override { return 0; }
    int GetStep() override { return 0; }
    void DoProgress(int) override {}
    void SetStatusText(const wxString&) override {}
    void Update() override { ++updates; }
    int updates = 0;
};

// Packs bytes into a zlib stream. The explicit close writes the last block and the checksum;
// without it the text taken from out would be cut short.
std::string Zlib(const std::string& bytes)
{
    std::ostringstream out;
    Poco::DeflatingOutputStream deflater(out, Poco::DeflatingStreamBuf::STREAM_ZLIB);
    deflater << bytes;
    deflater.close();
    return out.str();
}

// Passes the length explicitly, so compressed data containing zero bytes is copied whole.
wxMemoryBuffer Buffer(const std::string& bytes)
{
    wxMemoryBuffer buffer;
    buffer.AppendData(bytes.data(), bytes.size());
    return buffer;
}

class RequestLayer : public testing::Test
{
protected:
    // Runs after the server and client members are constructed but before the test body sends its
    // first request.
    void SetUp() override { Dravnel::Test::TrustTestAuthority(); }
    PageRequestParam Request(const std::string& path) const
    {
        // The third argument is the text an answer must contain to count as a success for
        // Authenticate; the other two texts are left empty.
        return PageRequestParam(wxString::FromUTF8(m_server.Url(path)), wxString(), "SUCCESS_TRANSACTION", wxString());
    }

    TestHttpServer m_server{"server"};
    Authentication m_client;
};

} // namespace

TEST(PageRequestParamTest, ParametersAreFormEncodedAndJoined)
{
    PageRequestParam request("https://service.test/api.aspx", wxString(), "SUCCESS_TRANSACTION", wxString());
    EXPECT_EQ("https://service.test/api.aspx", request.GetURL());
    request.AddParam("langID", -3);
    EXPECT_EQ("langID=-3", request.GetParams());
    request.AddParam("updateInfo", "a+b/c=");
    request.AddParam("text", wxString::FromUTF8("x&y=z #%\xc3\xbc"));
    // A bare plus would be read as a space by a form decoder, so it becomes %2B. A real space
    // becomes %20, and the two UTF-8 bytes of the last letter are escaped one by one as %C3%BC.
    EXPECT_EQ("https://service.test/api.aspx?langID=-3&updateInfo=a%2Bb%2Fc%3D&text=x%26y%3Dz%20%23%25%C3%BC",
              request.GetURL());
    // This value is reported although the constructor above was given no such text.
    EXPECT_EQ("SERVER_BUSY", request.GetBusyToken());

    // A standard form decoder reads every value back unchanged.
    Poco::Net::HTMLForm form;
    form.read(std::string(request.GetParams().utf8_str()));
    EXPECT_EQ("a+b/c=", form.get("updateInfo"));
    EXPECT_EQ("x&y=z #%\xc3\xbc", form.get("text"));
    // Dropping the parameters also drops the question mark, which leaves the bare address.
    request.ResetParams();
    EXPECT_EQ("https://service.test/api.aspx", request.GetURL());
}

TEST(TaggedValueTest, FirstElementWinsAndEmptyValuesAreMissing)
{
    struct Case
    {
        wxString text;
        bool found;
        wxString value;
    };
    // A missing end tag takes the rest of the text, tag names are case-sensitive, and an empty
    // element counts as not found. "kept" shows that the caller's value is left alone whenever
    // nothing is found.
    const Case cases[] = {
        {"<a>1</a><a>2</a>", true, "1"},
        {"<a></a>", false, "kept"},
        {"x<a>rest of text", true, "rest of text"},
        {"<A>1</A>", false, "kept"},
        {"<outer><a>in</a></outer>", true, "in"},
        {"no tags", false, "kept"},
    };
    for (const Case& c : cases)
    {
        wxString value = "kept";
        EXPECT_EQ(c.found, Authentication::FetchSignValue(c.text, "a", value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
    wxString token;
    // This form takes the opening and closing marks as given, so they need not share a name.
    EXPECT_TRUE(Authentication::FetchSignValue("<karandash>abc</dedozizir>",
                                               Authentication::ParamSign{"<karandash>", "</dedozizir>"}, token));
    EXPECT_EQ("abc", token);
}

TEST(TaggedValueTest, UserMessageTakesTypeHeadTextAndArgument)
{
    // The caller owns the returned message, hence the unique_ptr.
    std::unique_ptr<Core::UserMessage> full(
        Authentication::GetUserMessage("<tid>12x</tid><head>H</head><msg>M</msg><arg>A</arg>"));
    // The number is read from the leading digits, so "12x" gives 12; without a type element it is
    // 0, as the second message shows.
    EXPECT_EQ(12, full->GetType());
    EXPECT_EQ("H", full->GetHeader());
    EXPECT_EQ("M", full->GetMessage());
    EXPECT_EQ("A", full->GetArgument());
    std::unique_ptr<Core::UserMessage> bare(Authentication::GetUserMessage("<msg>only</msg>"));
    EXPECT_EQ(0, bare->GetType());
    EXPECT_EQ("", bare->GetHeader());
    EXPECT_EQ("only", bare->GetMessage());
}

TEST(UncompressPageTest, InflatesWholeAndRefusesEmptyOrBrokenData)
{
    Core::DravnelAuthentication client("a", "b", "https://service.test/api.aspx", "e");
    const std::string big(100000, 'z'); // far more than 30 times its compressed size
    char* out = nullptr;
    size_t length = 99;
    ASSERT_TRUE(client.UncompressPage(Buffer(Zlib(big)), &out, length));
    ASSERT_EQ(big.size(), length);
    EXPECT_EQ(big, std::string(out, length));
    // The buffer has a terminating zero just past the data, and length does not count it.
    EXPECT_EQ('\0', out[length]);
    // The output buffer is released with free, not delete, and this is up to the caller.
    std::free(out);

    // The first entry is a well-formed stream that inflates to nothing, and it is refused like the
    // broken ones. The starting length of 99 shows that a refusal sets it to 0.
    for (const std::string& bad : {Zlib(""), std::string("not zlib at all"), std::string()})
    {
        out = nullptr;
        length = 99;
        EXPECT_FALSE(client.UncompressPage(Buffer(bad), &out, length));
        EXPECT_EQ(0u, length);
        EXPECT_EQ(nullptr, out);
    }
}

TEST_F(RequestLayer, ReadsAnswersOfWholeBlocksCompletelyWhileTheDisplayRepaints)
{
    CountingLoading loading;
    m_client.SetNotify(&loading);
    // 1024 and 2048 are exact multiples of 1024, 1023 falls one short, and 5000 leaves 904 over.
    // An empty body is still a successful request.
    for (int size : {0, 1023, 1024, 2048, 5000})
    {
        wxMemoryBuffer answer;
        ASSERT_TRUE(m_client.GetPageFromInet(Request("/sized?n=" + std::to_string(size)), answer)) << size;
        EXPECT_EQ(static_cast<size_t>(size), answer.GetDataLen());
    }
    wxMemoryBuffer answer;
    ASSERT_TRUE(m_client.GetPageFromInet(Request("/slow?ms=150"), answer));
    // Three updates during a delay of 150 ms means a repaint about every 50 ms or faster.
    EXPECT_GE(loading.updates, 3);
}

TEST_F(RequestLayer, SendsTheHeadersOfTheService)
{
    m_client.SetHeaderClient("DRAVNEL-PRO-MAC");
    wxString text;
    ASSERT_TRUE(m_client.GetPageFromInet(Request("/echo"), text));
    EXPECT_EQ("echo", text);
    Dravnel::Test::RecordedRequest recorded;
    ASSERT_TRUE(m_server.FindRequest("/echo", recorded));
    EXPECT_EQ("DRAVNEL-PRO-MAC", recorded.headers.get("User-Agent"));
    EXPECT_EQ("*/*", recorded.headers.get("Accept"));
}

TEST_F(RequestLayer, InvalidUtf8AnswerDecodesToNothing)
{
    // The byte e9 is Latin-1 and can't end a valid UTF-8 text, so the whole answer is lost,
    // including the readable part before it. The call still returns true: success means that the
    // body arrived, not that it could be decoded.
    m_server.AddStatic("/latin", "text/plain", "SUCCESS_TRANSACTION caf\xe9");
    wxString text = "old";
    ASSERT_TRUE(m_client.GetPageFromInet(Request("/latin"), text));
    EXPECT_EQ("", text);
}

TEST_F(RequestLayer, FailedStatusIsTriedTwiceThenReported)
{
    LogCapture log;
    wxMemoryBuffer answer;
    const PageRequestParam request = Request("/status/503");
    EXPECT_FALSE(m_client.GetPageFromInet(request, answer));
    const wxString unreachable = "Can't get data from server - " + request.GetPage() + "\n";
    const std::vector<wxString> errors = log.Texts();
    // Only exact copies of this message are counted, so other log lines may stand beside them. Two
    // messages and two recorded requests show one retry.
    EXPECT_EQ(2, std::count(errors.begin(), errors.end(), unreachable));
    EXPECT_EQ(2u, m_server.Requests().size());
}

TEST_F(RequestLayer, AuthenticateNeedsTheTokenAndASessionValue)
{
    struct Case
    {
        std::string body;
        bool ok;
        wxString session;
    };
    // The cases share one client and their order matters. The first sets the session to "s1", and
    // the two failures after it must not replace or clear it.
    const Case cases[] = {
        {"SUCCESS_TRANSACTION<session>s1</session>", true, "s1"},
        {"SUCCESS_TRANSACTION<session></session>", false, "s1"},
        {"ACCESS_DENIED<session>s2</session>", false, "s1"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const std::string path = "/login" + std::to_string(i);
        m_server.AddStatic(path, "text/plain", cases[i].body);
        m_client.SetAuthenticateParam(Request(path));
        wxString answer;
        EXPECT_EQ(cases[i].ok, m_client.Authenticate(&answer)) << cases[i].body;
        // The answer is handed back after a failed sign-in too, so a caller can read the server's
        // message from it.
        EXPECT_EQ(wxString::FromUTF8(cases[i].body), answer);
        EXPECT_EQ(cases[i].session, m_client.GetSessionId());
    }
}

namespace
{

/// Request-layer tests with a short deadline, requests allowed again and the size limit
/// restored afterwards.
class RequestLayerLimits : public RequestLayer
{
protected:
    void SetUp() override
    {
        RequestLayer::SetUp();
        // Timespan takes seconds and microseconds, so this is 1.5 seconds. The base SetUp has to
        // be called by hand because this override replaces it.
        RequestDeadline::SetDefaultTimeout(Poco::Timespan(1, 500 * 1000));
    }
    void TearDown() override
    {
        // Undoes CancelAll, which would otherwise carry over to the requests of later tests.
        // TearDown also runs after a fatal assertion in the test body.
        RequestDeadline::AllowAll();
        RequestDeadline::SetDefaultTimeout(Poco::Timespan(RequestDeadline::DefaultTimeoutSeconds, 0));
        wxDecompress::SetMaxInflatedSize(wxDecompress::DefaultMaxInflatedSize);
    }

    static PageRequestParam Plain(const Dravnel::Test::RawPeer& peer)
    {
        return PageRequestParam(wxString::FromUTF8(peer.Url("/api.aspx")), wxString(), "SUCCESS_TRANSACTION",
                                wxString());
    }
};

/// The program closing while a request waits: the display's repaint is where a close
/// request would be handled.
class ClosingLoading : public CountingLoading
{
public:
    void Update() override
    {
        CountingLoading::Update();
        // Equality makes the cancellation happen once, on the tenth repaint, when the request is
        // already under way.
        if (updates == 10)
            RequestDeadline::CancelAll();
    }
};

// The steady clock isn't moved by changes to the system time, so the measured span can't jump.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST_F(RequestLayerLimits, SilentServerFailsWithinTheDeadlineWhileTheDisplayRepaints)
{
    Dravnel::Test::RawPeer silent(Dravnel::Test::RawPeer::Behaviour::Silent, std::string());
    CountingLoading loading;
    m_client.SetNotify(&loading);
    const auto start = std::chrono::steady_clock::now();
    wxMemoryBuffer answer;
    EXPECT_FALSE(m_client.GetPageFromInet(Plain(silent), answer));
    const double seconds = SecondsSince(start);
    // Slightly below the 1.5 second deadline to allow for timer tolerance, yet high enough to show
    // that the request really waited.
    EXPECT_GE(seconds, 1.4);
    EXPECT_LT(seconds, 5.0) << "without a deadline the request waits for minutes";
    EXPECT_GE(loading.updates, 10);
    EXPECT_EQ(1u, silent.Heads().size()) << "no second try once the time is up";
}

TEST_F(RequestLayerLimits, ClosingTheProgramEndsAWaitingRequest)
{
    // Lifts the short deadline of the fixture. With 60 seconds allowed, an end within 5 seconds
    // can't come from the timeout.
    RequestDeadline::SetDefaultTimeout(Poco::Timespan(60, 0));
    Dravnel::Test::RawPeer silent(Dravnel::Test::RawPeer::Behaviour::Silent, std::string());
    ClosingLoading loading;
    m_client.SetNotify(&loading);
    const auto start = std::chrono::steady_clock::now();
    wxMemoryBuffer answer;
    EXPECT_FALSE(m_client.GetPageFromInet(Plain(silent), answer));
    EXPECT_LT(SecondsSince(start), 5.0);
}

TEST_F(RequestLayerLimits, HugeAnswerFailsAtTheSizeLimit)
{
    // The long deadline keeps time from running out first, so that the size limit is what ends the
    // request.
    RequestDeadline::SetDefaultTimeout(Poco::Timespan(60, 0));
    wxDecompress::SetMaxInflatedSize(256 * 1024);
    // The header gives no Content-Length, so the size can't be known in advance and has to be
    // counted while the body is read.
    Dravnel::Test::RawPeer endless(Dravnel::Test::RawPeer::Behaviour::Endless,
                                   "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
    LogCapture log;
    wxMemoryBuffer answer;
    EXPECT_FALSE(m_client.GetPageFromInet(Plain(endless), answer));
    // 256 times 1024 is the 262144 in the message. The limit set through wxDecompress thus also
    // bounds a plain download that is never inflated.
    EXPECT_TRUE(log.Contains("exceeds the limit of 262144 bytes"));
    EXPECT_LE(answer.GetDataLen(), 256u * 1024u);
}

TEST_F(RequestLayerLimits, ZlibBombAndCutOffStreamFromTheServerDoNotInflate)
{
    wxDecompress::SetMaxInflatedSize(1 << 20);
    const std::string page = TestHttpServer::PageText("utf-8", 200);
    const std::string whole = Zlib(page);
    m_server.AddStatic("/whole", "application/octet-stream", whole, false);
    // Unpacks to 8388608 zero bytes, eight times the limit of 1048576, while its packed form is
    // small enough to be downloaded.
    m_server.AddStatic("/bomb", "application/octet-stream", Zlib(std::string(8 << 20, '\0')));
    // Closed cleanly without a length: the body itself reads fine.
    m_server.AddStatic("/cut", "application/octet-stream", whole.substr(0, whole.size() / 2), false);
    Core::DravnelAuthentication client("a", "b", "https://service.test/api.aspx", "e");
    struct Case
    {
        const char* path;
        bool inflates;
        const char* logged;
    };
    for (const Case& c : {Case{"/whole", true, ""}, Case{"/bomb", false, "exceeds the limit of 1048576 bytes"},
                          Case{"/cut", false, "cut off"}})
    {
        SCOPED_TRACE(c.path);
        wxMemoryBuffer data;
        // The download must succeed in each case, which places the refusals in the unpacking step
        // alone.
        ASSERT_TRUE(m_client.GetPageFromInet(Request(c.path), data));
        // Starts after the download, so the message looked for below must come from
        // UncompressPage.
        LogCapture log;
        char* out = nullptr;
        size_t length = 99;
        EXPECT_EQ(c.inflates, client.UncompressPage(data, &out, length));
        EXPECT_EQ(c.inflates ? page.size() : 0u, length);
        if (c.inflates)
            EXPECT_EQ(page, std::string(out, length));
        else
            EXPECT_TRUE(log.Contains(c.logged));
        // Freeing a null pointer does nothing, so the same line serves the cases that produced no
        // output.
        std::free(out);
    }
}
