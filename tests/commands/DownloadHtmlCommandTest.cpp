/*
 * Runs the download HTML command against a local test server and checks both ends: the output
 * values and log lines the command leaves, and the requests the server saw. A test registers route
 * handlers, sets the constants the command reads, calls Run on a CommandHarness and then compares.
 * Catalog pages (TypePage 0) come out as CatalogPageText. Detail pages (TypePage 1) take their
 * addresses from the offers of a previous result, and their output names end in the offer's index.
 * Routes and constants must be in place before Run, and the server's request list grows through a
 * whole test, so later counts include earlier runs.
 */
#include "commands/DownloadHtmlCommand.h"

#include "CommandFixture.h"
#include "PageServer.h"
#include "TwoProxies.h"
#include "commands/CommandEnums.h"
#include "support/LogCapture.h"
#include "wxpoco/wxDecompress.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{

using namespace Dravnel::Test;
using Poco::Net::HTTPServerRequest;
using Poco::Net::HTTPServerResponse;

void Page(HTTPServerResponse& response, const std::string& text) { PageServer::Send(response, 200, Html, text); }

/// The download HTML command over the test server, fetching the catalog page at `path`.
class CatalogDownload : public testing::Test
{
protected:
    CatalogDownload() : harness(COMMAND_TYPE_DOWNLOAD_HTML, server.Url("/list"))
    {
        harness.SetConst("TypePage", new ClassValue(0));
        // The level counts the page itself: the tests that set 2 also get its sub-pages, and those
        // that set 3 get the sub-pages of these too. With 1 the page stands alone.
        harness.SetConst("DeepLevelOfSubPages", new ClassValue(1));
        harness.SetConst("IsUpdateNextPageUrl", new ClassValue(0));
    }

    // Keeps the order in which the server recorded the requests, so one comparison shows the
    // order, the absence of repeats and where the command stopped.
    std::vector<std::string> Uris() const
    {
        std::vector<std::string> uris;
        for (const SeenRequest& request : server.Requests())
            uris.push_back(request.uri);
        return uris;
    }

    // Must stay declared before the harness: members are initialised in declaration order, and the
    // harness is built from server.Url. The server is also destroyed last, after the command that
    // talks to it.
    PageServer server;
    CommandHarness harness;
};

TEST_F(CatalogDownload, GzipBodyIsInflatedAndTheSessionCookieIsSent)
{
    server.Route("/list",
                 [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 {
                     // The header has to be on the response before Send writes it out. The
                     // expected output is the plain text, so it shows that the body was inflated
                     // and not merely passed on.
                     response.set("Content-Encoding", "gzip");
                     PageServer::Send(response, 200, Html, PageServer::Gzip("<main>three offers</main>"));
                 });
    harness.session->GetCookies().set("sid", "abc");
    ASSERT_TRUE(harness.Run());
    EXPECT_EQ("<main>three offers</main>", harness.Output("CatalogPageText"));
    EXPECT_EQ("sid=abc", server.Requests().at(0).cookie);
}

TEST_F(CatalogDownload, EmptyBodiesAreTriedThreeTimes)
{
    // The hit number counts from 0, so requests 0 and 1 get an empty body and request 2 gets the
    // text. Three requests in one run are thus the last try succeeding.
    server.Route("/list", [](HTTPServerRequest&, HTTPServerResponse& response, int hit)
                 { Page(response, hit < 2 ? "" : "<main>late</main>"); });
    ASSERT_TRUE(harness.Run());
    EXPECT_EQ("<main>late</main>", harness.Output("CatalogPageText"));
    EXPECT_EQ(3u, server.Requests().size());

    // Three empty answers end the page without an error result: the run goes on with no text.
    server.Route("/list", [](HTTPServerRequest&, HTTPServerResponse& response, int) { Page(response, ""); });
    ASSERT_TRUE(harness.Run());
    EXPECT_EQ("", harness.Output("CatalogPageText"));
    // The list still holds the three requests of the first run: 3 + 3 = 6 shows that the second
    // run also stopped after its third empty answer.
    EXPECT_EQ(6u, server.Requests().size());
}

TEST_F(CatalogDownload, RelativeRedirectContinuesByGetOnTheSamePort)
{
    // A harness of its own, because the address and the method are constructor arguments and the
    // fixture's harness is already bound to "/list".
    CommandHarness post(COMMAND_TYPE_DOWNLOAD_HTML, server.Url("/first"), "POST");
    post.SetConst("TypePage", new ClassValue(0));
    post.SetConst("DeepLevelOfSubPages", new ClassValue(1));
    // For a POST these parameters travel as the request body, which the check of the first
    // request's body confirms.
    post.SetRunText("NextCatalogPageParameters", "q=1");
    server.Route("/first", [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { PageServer::Redirect(response, 302, "/second"); });
    server.Route("/second",
                 [](HTTPServerRequest&, HTTPServerResponse& response, int) { Page(response, "<main>moved</main>"); });
    ASSERT_TRUE(post.Run());
    EXPECT_EQ("<main>moved</main>", post.Output("CatalogPageText"));
    const std::vector<SeenRequest> requests = server.Requests();
    // Stops the test here if the count is wrong, since the lines below index both entries.
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("q=1", requests[0].body);
    // The old port is kept (the server's is never 80), the parameters stay behind.
    EXPECT_EQ("GET", requests[1].method);
    EXPECT_EQ("/second", requests[1].uri);
    EXPECT_EQ("", requests[1].body);
}

TEST_F(CatalogDownload, ThirdRedirectFailsThePage)
{
    // Four routes, each leading to the next, so the chain would go on if the command did. It
    // follows the redirects of /r1 and /r2, and the one that /r3 answers with ends the page, so
    // /r4 is never requested.
    for (int i = 1; i <= 4; ++i)
        server.Route("/r" + std::to_string(i),
                     [this, i](HTTPServerRequest&, HTTPServerResponse& response, int)
                     {
                         // Absolute and relative locations alternate.
                         const std::string next = "/r" + std::to_string(i + 1);
                         // For i = 1 this is a 301 to the full address of /r2, for i = 2 a 307 to
                         // the bare path "/r3". Both forms must therefore resolve to the test
                         // server for /r3 to be reached.
                         PageServer::Redirect(response, i % 2 ? 301 : 307, i % 2 ? server.Url(next) : next);
                     });
    // Takes the place of the address the harness was built with: "/list" does not appear among the
    // requests.
    harness.SetRunText("NextCatalogPageUrl", server.Url("/r1"));
    // Too many redirects leave an empty text but no error result, just as three empty bodies do.
    ASSERT_TRUE(harness.Run());
    EXPECT_EQ("", harness.Output("CatalogPageText"));
    EXPECT_EQ((std::vector<std::string>{"/r1", "/r2", "/r3"}), Uris());
}

TEST_F(CatalogDownload, SubPagesAreJoinedBeforeThePageItself)
{
    const std::string base = server.Url("");
    // The addresses after "sub=" are the ones followed. /a is listed twice on purpose: it must be
    // requested and joined once.
    server.Route("/list", [base](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { Page(response, "<main>top sub=" + base + "/a sub=" + base + "/b sub=" + base + "/a</main>"); });
    server.Route("/a", [base](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { Page(response, "<main>A sub=" + base + "/a1</main>"); });
    server.Route("/b", [base](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { Page(response, "<main>B sub=" + base + "/b1</main>"); });
    server.Route("/a1",
                 [](HTTPServerRequest&, HTTPServerResponse& response, int) { Page(response, "<main>a1</main>"); });
    server.Route("/b1",
                 [](HTTPServerRequest&, HTTPServerResponse& response, int) { Page(response, "<main>b1</main>"); });
    // Three levels: /list, then /a and /b, then /a1 and /b1.
    harness.SetConst("DeepLevelOfSubPages", new ClassValue(3));
    ASSERT_TRUE(harness.Run());
    // The deepest pages come first and the starting page last. The texts of /a and /b, which lead
    // on to deeper pages, are not part of the result.
    EXPECT_EQ("<main>a1</main><main>b1</main><main>top sub=" + base + "/a sub=" + base + "/b sub=" + base + "/a</main>",
              harness.Output("CatalogPageText"));
    // The walk goes depth first: /a is finished with its own sub-page before /b is asked for.
    EXPECT_EQ((std::vector<std::string>{"/list", "/a", "/a1", "/b", "/b1"}), Uris());
}

TEST_F(CatalogDownload, ThreeTimeOutsEndInAnErrorResult)
{
    // The last argument is the time-out, here 1, which the handler's sleep of 1500 ms outlasts on
    // each try.
    CommandHarness slow(COMMAND_TYPE_DOWNLOAD_HTML, server.Url("/slow"), "GET", 1);
    slow.SetConst("TypePage", new ClassValue(0));
    slow.SetConst("DeepLevelOfSubPages", new ClassValue(1));
    server.Route("/slow",
                 [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 {
                     std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                     Page(response, "<main>too late</main>");
                 });
    // Created before the run so that it is in place when the time-outs are logged.
    LogCapture log;
    EXPECT_FALSE(slow.Run());
    // Unlike three empty bodies, three time-outs make Run return false and leave an error text in
    // the result.
    EXPECT_EQ("Error in download thread!", slow.command->GetResult()->GetCommandError());
    EXPECT_EQ(3u, server.Requests().size());
    EXPECT_TRUE(log.Contains("DownloadHtmlItemThread TimeoutException"));
}

/// A page the test server gives, and the log line its failure leaves.
struct FaultCase
{
    // Becomes the last part of the test's name through the generator below, so it may hold only
    // letters, digits and underscores.
    const char* name;
    std::string contentType;
    // Value of the Content-Encoding header; when empty, the header is not sent at all.
    std::string encoding;
    // Sent exactly as given, so a gzip case must already hold compressed bytes.
    std::string bytes;
    // Part of the expected log line; the check looks for it anywhere in the captured text.
    const char* logged;
};

// Not built on CatalogDownload, so the test body makes its own server and harness and sets the
// constants itself.
class PageFault : public testing::TestWithParam<FaultCase>
{
};

TEST_P(PageFault, FailsThePageWithALogLine)
{
    const FaultCase& c = GetParam();
    PageServer server;
    server.Route("/list",
                 [&c](HTTPServerRequest&, HTTPServerResponse& response, int)
                 {
                     if (!c.encoding.empty())
                         response.set("Content-Encoding", c.encoding);
                     PageServer::Send(response, 200, c.contentType, c.bytes);
                 });
    CommandHarness harness(COMMAND_TYPE_DOWNLOAD_HTML, server.Url("/list"));
    harness.SetConst("TypePage", new ClassValue(0));
    harness.SetConst("DeepLevelOfSubPages", new ClassValue(1));
    // The limit is static and so shared by the whole test program. It is lowered for this run and
    // put back right after it; no ASSERT may stand between the two calls, because leaving the test
    // early would keep 4096 for the tests that follow.
    wxDecompress::SetMaxInflatedSize(4096);
    LogCapture log;
    harness.Run();
    wxDecompress::SetMaxInflatedSize(wxDecompress::DefaultMaxInflatedSize);
    // Looks for a short run of the filler letters, so that not even the part read before the
    // failure may show up as page text. What Run returns is left open here.
    EXPECT_FALSE(harness.Output("CatalogPageText").Contains("xxxx"));
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
}

// Keeps the first half, rounded down. A gzip stream cut this way begins correctly but lacks its
// end, where the checksum and the length stand.
std::string Truncated(const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }

// The tags add 13 bytes to the filler. The cut page would inflate to 3013 bytes, under the limit
// of 4096, so its failure comes from the cut alone; the other two have 5013 bytes and exceed the
// limit, once as sent and once after inflating.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageFault,
    testing::Values(
        FaultCase{"truncated_gzip", Html, "gzip",
                  Truncated(PageServer::Gzip("<main>" + std::string(3000, 'x') + "</main>")), "damaged or cut off"},
        FaultCase{"huge_plain_page", Html, "", "<main>" + std::string(5000, 'x') + "</main>", "exceeds the limit"},
        FaultCase{"huge_gzip_page", Html, "gzip", PageServer::Gzip("<main>" + std::string(5000, 'x') + "</main>"),
                  "exceeds the limit"}),
    [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// The NUL is added to the page as a single char, because a std::string built from a literal ends
// at the first NUL and the rest of the page would be lost.
TEST_F(CatalogDownload, APageWithStrayInvalidBytesIsKeptWithReplacementCharacters)
{
    // A NUL and a byte that is no UTF-8, in a plain page and in a gzipped one: each costs one
    // character, not the page (no second request), and the log says so.
    const std::string page = std::string("<main>Cars") + '\0' + " \xFF ok</main>";
    // One route serves both targets: it is found by the path, and the query decides whether the
    // body is compressed.
    server.Route("/list",
                 [&page](HTTPServerRequest& request, HTTPServerResponse& response, int)
                 {
                     if (request.getURI().find("gzip") != std::string::npos)
                     {
                         response.set("Content-Encoding", "gzip");
                         PageServer::Send(response, 200, Html, PageServer::Gzip(page));
                     }
                     else
                         PageServer::Send(response, 200, Html, page);
                 });
    for (const char* target : {"/list", "/list?gzip"})
    {
        CommandHarness plain(COMMAND_TYPE_DOWNLOAD_HTML, server.Url(target));
        plain.SetConst("TypePage", new ClassValue(0));
        LogCapture log;
        ASSERT_TRUE(plain.Run()) << target;
        // Both bytes become EF BF BD, the UTF-8 form of U+FFFD, and the text around them,
        // including the closing tag, is unchanged.
        EXPECT_EQ(wxString::FromUTF8("<main>Cars\xEF\xBF\xBD \xEF\xBF\xBD ok</main>"), plain.Output("CatalogPageText"))
            << target;
        EXPECT_TRUE(log.Contains("were replaced by U+FFFD", wxLOG_Warning)) << target;
        EXPECT_FALSE(log.Contains("no text could be read")) << target;
    }
    // One request for each of the two targets: replacing characters must not count as a failed
    // try.
    EXPECT_EQ(2u, server.Requests().size());
}

TEST_F(CatalogDownload, APageWithBytesItsCharsetCannotReadIsKeptAndAskedOnce)
{
    // A windows-1251 page with the one byte that charset leaves undefined (0x98), and a page
    // in windows-1251 declared as UTF-8: neither is refused (and asked three times), each is
    // read leniently, the first with U+FFFD for the byte, the other in windows-1251, which
    // its Cyrillic word names.
    struct Case
    {
        const char* target;
        const char* contentType;
        const char* bytes;
        const char* text;
    };
    // In windows-1251 the bytes CF F0 E8 E2 E5 F2 are six Cyrillic letters, each of which takes
    // two bytes in the expected UTF-8. Read as UTF-8 the same bytes are invalid from the start: CF
    // opens a two-byte character, but F0 cannot continue it.
    const Case cases[] = {
        {"/list?undefined", "text/html; charset=windows-1251", "<main>\xcf\xf0\xe8\xe2\xe5\xf2 \x98</main>",
         "<main>\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xef\xbf\xbd</main>"},
        {"/list?other", Html, "<main>\xcf\xf0\xe8\xe2\xe5\xf2</main>",
         "<main>\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82</main>"},
    };
    for (const Case& c : cases)
    {
        // Registers "/list" anew for each case, so the query in the target does not choose the
        // answer; it tells the cases apart in failure messages.
        server.Route("/list", [&c](HTTPServerRequest&, HTTPServerResponse& response, int)
                     { PageServer::Send(response, 200, c.contentType, c.bytes); });
        // Remembered because the list keeps the requests of earlier cases; one more than this
        // means the page was asked for once.
        const size_t before = server.Requests().size();
        CommandHarness page(COMMAND_TYPE_DOWNLOAD_HTML, server.Url(c.target));
        page.SetConst("TypePage", new ClassValue(0));
        LogCapture log;
        ASSERT_TRUE(page.Run()) << c.target;
        EXPECT_EQ(wxString::FromUTF8(c.text), page.Output("CatalogPageText")) << c.target;
        EXPECT_EQ(before + 1, server.Requests().size()) << c.target;
        EXPECT_FALSE(log.Contains("no text could be read")) << c.target;
    }
}

TEST_F(CatalogDownload, ControlCharactersLeaveThePageTextInEveryCharset)
{
    // BEL and ESC reach no text the program keeps (an address, a detail address, a
    // description); tab and line breaks stay.
    server.Route("/list",
                 [](HTTPServerRequest& request, HTTPServerResponse& response, int)
                 {
                     // Holds BEL, ESC, BEL, a tab, a vertical tab and a form feed among plain
                     // letters. The expected text keeps the tab and the CR LF and loses the other
                     // control characters; "]0;x" stays, since characters are dropped singly and
                     // not as a whole terminal sequence.
                     const std::string page = "<main>Tver\x07\x1b]0;x\x07\t\x0b\x0cok\r\n</main>";
                     if (request.getURI().find("cp1251") != std::string::npos)
                         PageServer::Send(response, 200, "text/html; charset=windows-1251", page);
                     else
                         PageServer::Send(response, 200, Html, page);
                 });
    for (const char* target : {"/list", "/list?cp1251"})
    {
        CommandHarness page(COMMAND_TYPE_DOWNLOAD_HTML, server.Url(target));
        page.SetConst("TypePage", new ClassValue(0));
        ASSERT_TRUE(page.Run()) << target;
        EXPECT_EQ("<main>Tver]0;x\tok\r\n</main>", page.Output("CatalogPageText")) << target;
    }
}

TEST_F(CatalogDownload, OneByteCharsetsAreDecodedAndUnknownOnesReadAsUtf8)
{
    server.Route("/list",
                 [](HTTPServerRequest& request, HTTPServerResponse& response, int)
                 {
                     // The query picks the charset, and without one the page is windows-1251. The
                     // koi8-r literal is written in two pieces because b is a hex digit and would
                     // otherwise be taken into the escape before it.
                     if (request.getURI().find("kind=latin") != std::string::npos)
                         PageServer::Send(response, 200, "text/html; charset=ISO-8859-1", "<main>Gr\xfc\xdf</main>");
                     else if (request.getURI().find("kind=other") != std::string::npos)
                         PageServer::Send(response, 200, "text/html; charset=koi8-r",
                                          "<main>a\xff"
                                          "b</main>");
                     else
                         PageServer::Send(response, 200, "text/html; charset=windows-1251",
                                          "<main>\xcf\xf0\xe8\xe2\xe5\xf2</main>");
                 });
    ASSERT_TRUE(harness.Run());
    EXPECT_EQ(wxString::FromUTF8("<main>\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82</main>"),
              harness.Output("CatalogPageText"));
    // Sends the same harness to another address, so the second decoding also shows that no charset
    // is carried over from the first run.
    harness.SetRunText("NextCatalogPageUrl", server.Url("/list?kind=latin"));
    ASSERT_TRUE(harness.Run());
    EXPECT_EQ(wxString::FromUTF8("<main>Gr\xc3\xbc\xc3\x9f</main>"), harness.Output("CatalogPageText"));

    // Opened after the first two runs, so the line about the unsupported type can only come from
    // the koi8-r page.
    LogCapture log;
    CommandHarness other(COMMAND_TYPE_DOWNLOAD_HTML, server.Url("/list?kind=other"));
    other.SetConst("TypePage", new ClassValue(0));
    ASSERT_TRUE(other.Run());
    // FF is not valid UTF-8. On this path it comes out as "?", not as the U+FFFD seen for a page
    // that is declared as UTF-8.
    EXPECT_EQ("<main>a?b</main>", other.Output("CatalogPageText"));
    EXPECT_TRUE(log.Contains("Not support ContentType: text/html; charset=koi8-r"));
}

TEST_F(CatalogDownload, PagesLabelledLatin1KeepTheEuroQuotesAndDashesOfWindows1252)
{
    // A page labelled ISO-8859-1 (or an alias) is written in windows-1252, as browsers read
    // it: its bytes 0x80-0x9F are letters, which read as Latin-1 were control characters and
    // vanished from the page. The label counts from the header or, without one there, from
    // the page's "<meta>"; it is matched whole, so ISO-8859-15 keeps its own euro at 0xA4.
    const std::string signs = "\x80 9\x85 \x93q\x94 \x96 \x97 \x91"
                              "a\x92";
    // The UTF-8 form of the signs above, in the same order: 80 is the euro, 85 the ellipsis, 93
    // and 94 double quotes, 96 and 97 dashes, 91 and 92 single quotes. Both literals are split
    // before the letter a, which would otherwise extend the hex escape.
    const std::string readSigns = "\xe2\x82\xac 9\xe2\x80\xa6 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x80\x93 \xe2\x80\x94 "
                                  "\xe2\x80\x98"
                                  "a\xe2\x80\x99";
    struct Case
    {
        const char* target;
        const char* contentType;
        std::string head;
        std::string body;
        std::string text;
        // Mixed over the rows so that the charset, including one named only in the page's
        // "<meta>", is also found when the body must be inflated first.
        bool gzip;
    };
    const std::string euro = "\xe2\x82\xac";
    // The first four rows vary how the header spells the label: upper and lower case, no space
    // after the semicolon, an alias, quotes. The next two leave the charset to the page, in the
    // short and the long "<meta>" form.
    const Case cases[] = {
        {"/labelled/a", "text/html; charset=ISO-8859-1", "", signs, readSigns, false},
        {"/labelled/b", "text/html; charset=iso-8859-1", "", signs, readSigns, true},
        {"/labelled/c", "text/html;charset=latin1", "", signs, readSigns, false},
        {"/labelled/d", "text/html; charset=\"us-ascii\"", "", signs, readSigns, true},
        {"/labelled/e", "text/html", "<meta charset=\"iso-8859-1\">", signs, readSigns, false},
        {"/labelled/f", "text/html", "<META http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">",
         signs, readSigns, true},
        // The header's charset holds over the page's own.
        {"/labelled/g", "text/html; charset=windows-1251", "<meta charset=\"iso-8859-1\">", "\xcc\xe8\xf0",
         "\xd0\x9c\xd0\xb8\xd1\x80", false},
        {"/labelled/h", "text/html; charset=iso-8859-15", "", "12 \xa4", "12 " + euro, false},
    };
    for (const Case& c : cases)
    {
        const std::string page = "<html><head>" + c.head + "</head><main>" + c.body + "</main></html>";
        // Captures copies: the route stays registered after this turn of the loop, while page ends
        // with it.
        server.Route(c.target,
                     [c, page](HTTPServerRequest&, HTTPServerResponse& response, int)
                     {
                         if (c.gzip)
                             response.set("Content-Encoding", "gzip");
                         PageServer::Send(response, 200, c.contentType, c.gzip ? PageServer::Gzip(page) : page);
                     });
        CommandHarness download(COMMAND_TYPE_DOWNLOAD_HTML, server.Url(c.target));
        download.SetConst("TypePage", new ClassValue(0));
        ASSERT_TRUE(download.Run()) << c.target;
        // The page's check keeps its content.
        const wxString expected = wxString::FromUTF8("<main>" + c.text + "</main>");
        // The expected text has neither "<html>" nor "<head>": of the whole document, the "<main>"
        // part is what comes out.
        EXPECT_EQ(expected, download.Output("CatalogPageText")) << c.target << " " << c.contentType;
    }
}

/// Detail pages of offers handed over by the previous command.
class DetailDownload : public CatalogDownload
{
protected:
    // The base constructor has already set TypePage to 0; this replaces it, and the other
    // constants stay as they were.
    DetailDownload() { harness.SetConst("TypePage", new ClassValue(1)); }

    /// A previous result with offers at the given paths (empty: no detail address).
    void AddOffers(const std::vector<std::string>& paths)
    {
        for (size_t i = 0; i < paths.size(); ++i)
        {
            auto* offer = new CatalogItem();
            offer->SetId(10 + i);
            // Starts every offer at 9, so a test can tell an untouched offer from one the command
            // has marked.
            offer->SetProgressStateId(8 | 1);
            // An empty path must not go through server.Url, which would turn it into the server's
            // base address and so give the offer a page to fetch.
            offer->SetDetailUrls(paths[i].empty() ? wxString() : wxString(server.Url(paths[i])));
            previous.GetOutputData().Add(offer);
        }
        // Counts the paths of this call alone, so a test should add all its offers in one call.
        harness.SetConst("PageNumbers", new ClassValue(static_cast<int>(paths.size())));
    }

    // Hands over a per-page input the way a previous command would. The index at the end of the
    // name ties it to an offer: DownloadPostParameters_1 belongs to the second one.
    void AddVariable(const wxString& name, const wxString& text)
    {
        auto* value = new ValueData(nullptr, ValueData::VALUE_VARIABLE);
        value->SetValue(new ClassValue(text));
        previous.GetOutputValues()[name] = value;
    }

    // Looks in the command's result and not in `previous`, so it is meant for use after a run that
    // has handed the offers on.
    const CatalogItem* Offer(size_t i) { return harness.command->GetResult()->GetOutputData()[i]; }

    CommandResultData previous;
};

TEST_F(DetailDownload, FailedPagesMarkTheirOffersAndSkippedOnesStayEmpty)
{
    server.Route("/offer/ok",
                 [](HTTPServerRequest&, HTTPServerResponse& response, int) { Page(response, "<main>detail</main>"); });
    server.Route("/offer/gone", [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { PageServer::Send(response, 404, Html, "<main>Page not found</main>"); });
    // One offer for each outcome: fetched, skipped for want of an address, and refused with 404.
    // The good page keeps the command from failing as a whole.
    AddOffers({"/offer/ok", "", "/offer/gone"});
    ASSERT_TRUE(harness.Run(&previous));
    EXPECT_EQ("<main>detail</main>", harness.Output("PageContent_0"));
    EXPECT_EQ(server.Url("/offer/ok"), harness.Output("DownloadPageUrl_0"));
    // Indexes follow the offers and do not close up, so the outputs for the second and third offer
    // stay absent instead of moving forward.
    EXPECT_EQ("<none>", harness.Output("PageContent_1"));
    EXPECT_EQ("<none>", harness.Output("PageContent_2"));
    // Counts all three offers, not just the page that gave a text.
    EXPECT_EQ("3", harness.Output("PageContentsNumbers"));
    EXPECT_EQ(8 | 1, Offer(0)->GetProgressStateId());
    EXPECT_EQ(8 | 1, Offer(1)->GetProgressStateId());
    // A page the site says is not there: its offer is marked as one the site said is gone,
    // which no later start asks again.
    EXPECT_EQ(256 | 16 | 1, Offer(2)->GetProgressStateId());
}

TEST_F(DetailDownload, APageKeepsEveryCharacterWhileItWaitsForItsSubPages)
{
    // The page waits for its sub-pages as UTF-8, and follows their text as UTF-8 (a detail
    // page) or made text again (a catalog page): letters of every plane, read from a
    // one-byte charset and from UTF-8 alike, come back as they were, after the sub-page's.
    const std::string base = server.Url("");
    // The windows-1251 page has 88 for the euro sign. The UTF-8 page ends in F0 9F 9A 97, a
    // character outside the basic plane, which takes two units where wide characters have 16 bits.
    server.Route("/offer",
                 [base](HTTPServerRequest& request, HTTPServerResponse& response, int)
                 {
                     if (request.getURI().find("cp1251") != std::string::npos)
                         PageServer::Send(response, 200, "text/html; charset=windows-1251",
                                          "<main>\xcf\xf0\xe8\xe2\xe5\xf2 \x88 sub=" + base + "/a</main>");
                     else
                         Page(response,
                              "<main>Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x9a\x97 sub=" + base + "/a</main>");
                 });
    server.Route("/a", [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { Page(response, "<main>\xd0\xab</main>"); });
    const struct
    {
        const char* target;
        const char* text;
    } pages[] = {{"/offer/1", "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x9a\x97"},
                 {"/offer/2?cp1251", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe2\x82\xac"}};
    for (const auto& page : pages)
    {
        // Both page types must give this same text: the sub-page first, then the page with its
        // "sub=" address still in it.
        const wxString expected =
            wxString::FromUTF8("<main>\xd0\xab</main><main>" + std::string(page.text) + " sub=" + base + "/a</main>");
        CommandHarness catalog(COMMAND_TYPE_DOWNLOAD_HTML, server.Url(page.target));
        catalog.SetConst("TypePage", new ClassValue(0));
        catalog.SetConst("DeepLevelOfSubPages", new ClassValue(2));
        ASSERT_TRUE(catalog.Run()) << page.target;
        EXPECT_EQ(expected, catalog.Output("CatalogPageText")) << page.target;

        // The "/list" address has no route in this test and is not what is fetched: for a detail
        // page the address comes from the offer.
        CommandHarness detail(COMMAND_TYPE_DOWNLOAD_HTML, server.Url("/list"));
        detail.SetConst("TypePage", new ClassValue(1));
        detail.SetConst("DeepLevelOfSubPages", new ClassValue(2));
        detail.SetConst("PageNumbers", new ClassValue(1));
        CommandResultData offers;
        auto* offer = new CatalogItem();
        offer->SetId(10);
        offer->SetProgressStateId(8 | 1);
        offer->SetDetailUrls(server.Url(page.target));
        offers.GetOutputData().Add(offer);
        ASSERT_TRUE(detail.Run(&offers)) << page.target;
        EXPECT_EQ(expected, detail.Output("PageContent_0")) << page.target;
    }
}

TEST_F(DetailDownload, AFailedCatalogPageChangesNoOffer)
{
    // The offers a catalog page run holds belong to the previous page, not to this one.
    server.Route("/list", [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { PageServer::Send(response, 500, Html, "oops"); });
    AddOffers({"/offer/1"});
    // The fixture sets up detail pages; this turns the run back into a catalog page while the
    // previous result still holds an offer.
    harness.SetConst("TypePage", new ClassValue(0));
    EXPECT_FALSE(harness.Run(&previous));
    ASSERT_EQ(1u, previous.GetOutputData().GetCount());
    EXPECT_EQ(8 | 1, previous.GetOutputData()[0]->GetProgressStateId());
}

TEST_F(DetailDownload, EveryPageFailingFailsTheCommand)
{
    server.Route("/offer", [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { PageServer::Send(response, 500, Html, "oops"); });
    AddOffers({"/offer/1", "/offer/2"});
    // Contrast with a run in which at least one page succeeds: there the failed pages merely have
    // no output and Run returns true.
    EXPECT_FALSE(harness.Run(&previous));
    EXPECT_EQ("Error in download thread!", harness.command->GetResult()->GetCommandError());
}

TEST_F(DetailDownload, MalformedOutsideInputFailsOnlyItsPage)
{
    server.Route("/offer",
                 [](HTTPServerRequest&, HTTPServerResponse& response, int) { Page(response, "<main>detail</main>"); });
    // The port lies far above 65535, the highest there is, so the redirect's address cannot be
    // used.
    server.Route("/moved/port", [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { PageServer::Redirect(response, 302, "http://127.0.0.1:99999999/x"); });
    server.Route("/moved/scheme", [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { PageServer::Redirect(response, 302, "ftp://127.0.0.1/x"); });
    AddOffers({"/offer/1", "/offer/2", "/moved/port", "/moved/scheme"});
    // Spoils the second offer only: its address is good, but "%zz" is not a valid percent escape.
    AddVariable("DownloadPostParameters_1", "a=%zz");
    LogCapture log;
    ASSERT_TRUE(harness.Run(&previous));
    EXPECT_EQ("<main>detail</main>", harness.Output("PageContent_0"));
    EXPECT_EQ("<none>", harness.Output("PageContent_1"));
    EXPECT_EQ("<none>", harness.Output("PageContent_2"));
    EXPECT_EQ("<none>", harness.Output("PageContent_3"));
    // The log has to quote the offending input itself, so that a failed page can be traced to its
    // cause.
    EXPECT_TRUE(log.Contains("a=%zz"));
    EXPECT_TRUE(log.Contains("http://127.0.0.1:99999999/x"));
    EXPECT_TRUE(log.Contains("ftp://127.0.0.1/x"));
}

TEST_F(DetailDownload, ForbiddenThroughAProxyBansItsHost)
{
    TwoProxies proxies("proxy-p", "proxy-q");
    ASSERT_TRUE(proxies.IsReady()) << "tinyproxy did not start";
    // The ban is kept in this record on the harness, which outlives a single run; that is what
    // lets the second and third run know of it.
    BannedProxy* record = harness.AddBannedProxies();

    std::vector<std::string> vias;
    // The handler runs on the server's side and not in the test's own flow, so the list it fills
    // is guarded.
    std::mutex lock;
    server.Route("/offer",
                 [&](HTTPServerRequest& request, HTTPServerResponse& response, int)
                 {
                     const std::string via = request.get("Via", "");
                     {
                         std::lock_guard<std::mutex> guard(lock);
                         // Whatever does not name proxy-p is noted as "q", so the order of this
                         // list shows which way each page went.
                         vias.push_back(via.find("proxy-p") != std::string::npos ? "p" : "q");
                     }
                     if (via.find("proxy-p") != std::string::npos)
                         PageServer::Send(response, 403, Html, "banned");
                     else
                         Page(response, "<main>detail</main>");
                 });
    // The same harness is used throughout, with a new single offer each time. Run 0 goes through P
    // and gets the 403; runs 1 and 2 go through Q.
    for (int run = 0; run < 3; ++run)
    {
        CommandResultData offers;
        auto* offer = new CatalogItem();
        offer->SetDetailUrls(server.Url("/offer/" + std::to_string(run)));
        offers.GetOutputData().Add(offer);
        harness.SetConst("PageNumbers", new ClassValue(1));
        // A 403 ends the page without an error result.
        ASSERT_TRUE(harness.Run(&offers)) << run;
        EXPECT_EQ(run == 0 ? "" : "<main>detail</main>", harness.Output("PageContent_0")) << run;
    }
    // Without the ban the third page would have gone through P again.
    EXPECT_EQ((std::vector<std::string>{"p", "q", "q"}), vias);
    EXPECT_EQ(1u, record->GetBannedHosts().GetCount());
    EXPECT_EQ(TwoProxies::HostP(), record->GetBannedHosts()[0]);
    // The index counts from 0 in the order the proxies were given, so 1 is Q.
    EXPECT_EQ("1", harness.Output("IndexProxyData_0"));
}

} // namespace
