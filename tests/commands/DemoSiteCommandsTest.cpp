// The initial and download HTML commands against the local demo classifieds site, with the
// site's own page script.

#include "CommandFixture.h"
#include "DemoSite.h"
#include "RequestSite.h"
#include "TwoProxies.h"
#include "commands/DownloadLimits.h"
#include "commands/OfferProgress.h"
#include "commands/PageMemory.h"
#include "commands/RefusedFiles.h"
#include "commands/SiteRequest.h"
#include "data/parserscript/SearchBudget.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "wxpoco/wxDecompress.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using namespace Dravnel::Test;
using Dravnel::DemoSite::DemoSite;
using Dravnel::DemoSite::Fault;
using Dravnel::DemoSite::FaultKind;
using Dravnel::DemoSite::LoggedRequest;
using Dravnel::DemoSite::LogLine;

/// The demo site's page script ("pages.ps"), written for the site's address.
ParserScript* DemoPageScript(const std::string& address)
{
    // Read in binary, so the script reaches the parser with the line ends and bytes it has on
    // disk.
    std::ifstream file(DRAVNEL_SOURCE_DIR "/tools/demosite/sitedef/pages.ps", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string script = text.str();
    // The 9 is the length of "{address}". Each search resumes at the start of the text just put
    // in, not after it, so the loop ends only because a site address does not itself contain the
    // mark.
    for (size_t at = script.find("{address}"); at != std::string::npos; at = script.find("{address}", at))
        script.replace(at, 9, address);
    return ParserScriptHandler::GetParserScript(script.c_str());
}

// Gives each test a running demo site of its own and builds command harnesses aimed at it. Every
// harness has its own Session, so a test that needs a session in a second harness must put the
// cookie there itself.
class DemoSiteCommands : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // against a site that did not start.
        std::string error;
        ASSERT_TRUE(site.Start(DemoSite::Options(), error)) << error;
    }

    /// A command of the type over the site's `path`, with the site's page script.
    std::unique_ptr<CommandHarness> Command(CommandType type, const std::string& path, const wxString& method = "GET",
                                            int timeout = 5)
    {
        auto harness = std::make_unique<CommandHarness>(type, site.Address() + path, method, timeout);
        // The harness constructor has already set a page script. SetConst moves that one to
        // `replaced`, where it lives until the harness ends, and puts the demo site's script in
        // its place.
        harness->SetConst("ParserScript", new ClassValue(DemoPageScript(site.Address())));
        harness->SetConst("DeepLevelOfSubPages", new ClassValue(1));
        harness->SetConst("TypePage", new ClassValue(0));
        harness->SetConst("IsUpdateNextPageUrl", new ClassValue(0));
        return harness;
    }

    /// A catalog page download whose session already holds a cookie the site handed out.
    std::unique_ptr<CommandHarness> CatalogWithSession(const wxString& method = "GET")
    {
        std::unique_ptr<CommandHarness> harness = Command(COMMAND_TYPE_DOWNLOAD_HTML, "/cars", method);
        // The session is made on the site directly, not by asking for its start page, so the
        // request log holds just the requests of the command under test.
        harness->session->GetCookies().set("dsid", site.NewSession());
        return harness;
    }

    // The targets of the logged requests that begin with the prefix, in the order of the log. An
    // empty prefix takes them all, and "/cars" also takes "/cars?page=2".
    std::vector<std::string> Targets(const std::string& prefix = std::string()) const
    {
        std::vector<std::string> targets;
        for (const LoggedRequest& request : site.Requests())
            if (request.target.compare(0, prefix.size(), prefix) == 0)
                targets.push_back(request.target);
        return targets;
    }

    // The test framework makes a new fixture object for each test, so sessions, faults and the
    // request log do not carry over from one test to the next.
    DemoSite site;
};

// The initial command fetches the session cookie; a second harness then sends it with two catalog
// downloads. The site's own request log, not the commands' state, proves what was sent.
TEST_F(DemoSiteCommands, FirstRunStoresTheListedCookieAndSendsItOnEveryLaterRequest)
{
    std::unique_ptr<CommandHarness> initial = Command(COMMAND_TYPE_INITIAL, "/");
    initial->SetConst("SessionParamNamesInCookies", new ClassValue(wxString("dsid")));
    initial->SetConst("ExpiredSessionTimeInMin", new ClassValue(20));
    ASSERT_TRUE(initial->Run());
    ASSERT_EQ(1u, site.Sessions().size());
    const std::string session = site.Sessions()[0];
    EXPECT_EQ(session, initial->session->GetCookies().get("dsid", ""));

    std::unique_ptr<CommandHarness> catalog = Command(COMMAND_TYPE_DOWNLOAD_HTML, "/cars");
    // The two harnesses do not share a Session, so the cookie is carried over by hand.
    catalog->session->GetCookies().set("dsid", initial->session->GetCookies().get("dsid"));
    // Each Run makes a new command over the same harness, so the second pass shows that the cookie
    // outlives the command that first sent it.
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE(catalog->Run());
        EXPECT_TRUE(catalog->Output("CatalogPageText").Contains("<div id=\"content\">"));
    }
    const std::vector<LoggedRequest> requests = site.Requests();
    // One start page and two catalog pages. The loop below begins at 1 because the start page was
    // asked before there was a cookie to send.
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ("/", requests[0].target);
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_EQ("dsid=" + session, requests[i].cookie) << requests[i].target;
}

// Covers a session value that arrives in the address of a redirect, and a start page that carries
// no such value although its name is listed.
TEST_F(DemoSiteCommands, RedirectStoresTheSessionValueAndAPlainStartPageStillRenews)
{
    std::unique_ptr<CommandHarness> redirected = Command(COMMAND_TYPE_INITIAL, "/session");
    redirected->SetConst("SessionParamNamesInUrl", new ClassValue(wxString("sid")));
    ASSERT_TRUE(redirected->Run());
    EXPECT_EQ(site.Sessions().back(), redirected->session->GetUrlParameters().get("sid", ""));

    std::unique_ptr<CommandHarness> plain = Command(COMMAND_TYPE_INITIAL, "/");
    plain->SetConst("SessionParamNamesInUrl", new ClassValue(wxString("sid")));
    ASSERT_TRUE(plain->Run());
    EXPECT_FALSE(plain->session->IsExpired());
    // The default "?" tells a missing name from an empty value: getting "" back means that "sid"
    // was stored, with nothing in it.
    EXPECT_EQ("", plain->session->GetUrlParameters().get("sid", "?"));
}

TEST_F(DemoSiteCommands, TwoTimeOutsThenAnIoErrorEndTheSessionDownload)
{
    Fault slow;
    slow.kind = FaultKind::Slow;
    // Longer than the time-out of 1 second given to the command below, so each of the two slow
    // answers ends as a time-out.
    slow.delayMs = 1500;
    slow.count = 2;
    site.AddFault("/", slow);
    Fault drop;
    drop.kind = FaultKind::Drop;
    // Added after the slow fault on the same path, so it is met on the third request, once the two
    // slow answers are used up.
    site.AddFault("/", drop);
    std::unique_ptr<CommandHarness> initial = Command(COMMAND_TYPE_INITIAL, "/", "GET", 1);
    LogCapture log;
    // The first round gives up after the third try; the next round gets the page.
    ASSERT_TRUE(initial->Run());
    EXPECT_TRUE(log.Contains("InitialCommand IOException"));
    // Two time-outs, one dropped connection and the request that got the page make four.
    EXPECT_EQ(4u, Targets("/").size());
}

TEST_F(DemoSiteCommands, RangeAndFormParametersGoOutAsTheSiteExpects)
{
    RequestSite parameters;
    std::unique_ptr<SearchCriteria> criteria =
        parameters.Request({{RequestSite::YEAR_FROM, {3}, ""}, {RequestSite::YEAR_TO, {8}, ""}});
    std::unique_ptr<CommandHarness> catalog = CatalogWithSession();
    ASSERT_TRUE(catalog->Run(nullptr, criteria.get()));
    // The range goes out as one parameter for each year, both ends included: item 3 is 2005 and
    // item 8 is 2010, which makes six values.
    EXPECT_EQ((std::vector<std::string>{"/cars?year=2005&year=2006&year=2007&year=2008&year=2009&year=2010"}),
              Targets("/cars"));

    // The same address and parameters go out by both methods. GET joins the parameters to the
    // query already in the address; POST asks for the bare path and moves that query into the
    // body, ahead of the parameters.
    for (const char* method : {"GET", "POST"})
    {
        // Drops the requests logged so far, so that the count of one below covers this method
        // alone.
        site.ClearRequests();
        // The method is fixed when the harness builds its network settings, so each method needs a
        // new harness.
        std::unique_ptr<CommandHarness> next = CatalogWithSession(method);
        next->SetRunText("NextCatalogPageUrl", site.Address() + "/cars?a=1");
        next->SetRunText("NextCatalogPageParameters", "b=2&b=3");
        ASSERT_TRUE(next->Run());
        const std::vector<LoggedRequest> requests = site.Requests();
        ASSERT_EQ(1u, requests.size()) << method;
        if (std::string(method) == "GET")
            EXPECT_EQ("/cars?a=1&b=2&b=3", requests[0].target);
        else
        {
            EXPECT_EQ("/cars", requests[0].target);
            EXPECT_EQ("a=1&b=2&b=3", requests[0].body);
        }
    }
}

TEST_F(DemoSiteCommands, GzipEmptyBodiesAndRedirects)
{
    std::unique_ptr<CommandHarness> catalog = CatalogWithSession();
    ASSERT_TRUE(catalog->Run());
    EXPECT_TRUE(catalog->Output("CatalogPageText").Contains("<!--/content-->"));

    Fault empty;
    empty.kind = FaultKind::EmptyBody;
    // Two empty answers are asked again, and the third request gets the page, which gives the
    // three requests expected below.
    empty.count = 2;
    site.SetFault("/cars", empty);
    site.ClearRequests();
    ASSERT_TRUE(catalog->Run());
    EXPECT_TRUE(catalog->Output("CatalogPageText").Contains("<!--/content-->"));
    EXPECT_EQ(3u, Targets("/cars").size());

    empty.count = 3;
    site.SetFault("/cars", empty);
    site.ClearRequests();
    ASSERT_TRUE(catalog->Run());
    EXPECT_EQ("", catalog->Output("CatalogPageText"));
    EXPECT_EQ(3u, Targets("/cars").size());

    // A relative Location is followed by GET, without the parameters, on the same port.
    Fault moved;
    moved.kind = FaultKind::Redirect;
    moved.location = "/cars?page=2";
    site.ClearFaults();
    site.SetFault("/cars", moved);
    site.ClearRequests();
    std::unique_ptr<CommandHarness> post = CatalogWithSession("POST");
    // These parameters must appear in the first request only; the empty body checked on the second
    // one shows that they did not follow the redirect.
    post->SetRunText("NextCatalogPageParameters", "make=ford");
    ASSERT_TRUE(post->Run());
    std::vector<LoggedRequest> requests = site.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("GET", requests[1].method);
    EXPECT_EQ("/cars?page=2", requests[1].target);
    EXPECT_EQ("", requests[1].body);
    EXPECT_TRUE(post->Output("CatalogPageText").Contains("<!--/content-->"));

    // The third redirect in a row fails the page: no fourth request.
    Fault again;
    again.kind = FaultKind::Redirect;
    // A count of 0 keeps the fault in force for every request, where a positive count is used up
    // after that many.
    again.count = 0;
    site.ClearFaults();
    site.SetFault("/cars", again);
    site.ClearRequests();
    // This harness uses GET and was made before the faults changed. As with the empty bodies, the
    // run succeeds with an empty text.
    ASSERT_TRUE(catalog->Run());
    EXPECT_EQ("", catalog->Output("CatalogPageText"));
    EXPECT_EQ(3u, Targets("/cars").size());
}

TEST_F(DemoSiteCommands, APageThatAnswersAsAnExpiredSessionIsAskedAgainOnceInANewSession)
{
    // The site no longer knows the session: it sends the page to its start page, which
    // hands out a new session; the page is asked again, as first asked, in the new one.
    std::unique_ptr<CommandHarness> catalog = Command(COMMAND_TYPE_DOWNLOAD_HTML, "/cars", "POST");
    // A value the site never handed out, so the site treats the session as one it no longer knows.
    catalog->session->GetCookies().set("dsid", "forgotten");
    // No initial command runs in this harness, so the address at which a new session is to be
    // fetched has to be set here.
    catalog->session->SetStartUrl(site.Address() + "/");
    catalog->SetRunText("NextCatalogPageParameters", "make=ford");
    ASSERT_TRUE(catalog->Run());
    EXPECT_TRUE(catalog->Output("CatalogPageText").Contains("<!--/content-->"));
    // Exactly one session: the start page was asked once, and the made-up cookie did not count as
    // a session.
    ASSERT_EQ(1u, site.Sessions().size());
    EXPECT_EQ(site.Sessions()[0], catalog->session->GetCookies().get("dsid", ""));
    std::vector<LoggedRequest> requests = site.Requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ("POST /cars cookie=dsid=forgotten via=-", LogLine(requests[0]));
    // The start page is asked without a cookie: the old value has to be dropped before the
    // renewal, not merely overwritten by it.
    EXPECT_EQ("GET / cookie=- via=-", LogLine(requests[1]));
    EXPECT_EQ("POST /cars cookie=dsid=" + site.Sessions()[0] + " via=-", LogLine(requests[2]));
    EXPECT_EQ("make=ford", requests[2].body);

    // A site that sends the page home again fails the page, with the reason in its result,
    // instead of reading its start page as the page.
    Fault home;
    home.kind = FaultKind::Redirect;
    home.location = "/";
    home.count = 0;
    site.SetFault("/cars", home);
    site.ClearRequests();
    LogCapture log;
    // Here the run itself fails and sets no output, unlike a page that stayed empty after its
    // tries, where Run returns true and the text is "".
    EXPECT_FALSE(catalog->Run());
    EXPECT_EQ("<none>", catalog->Output("CatalogPageText"));
    // The page, the start page and the page once more: the renewal is done once, so a site that
    // keeps sending the page home cannot cause an endless loop.
    EXPECT_EQ((std::vector<std::string>{"/cars", "/", "/cars"}), Targets());
    EXPECT_TRUE(log.Contains("the site ended the new session too"));
}

TEST_F(DemoSiteCommands, ForbiddenThroughAProxyBansItsHostForTheNextDetailPage)
{
    TwoProxies proxies("demo-proxy-p", "demo-proxy-q");
    ASSERT_TRUE(proxies.IsReady()) << "tinyproxy did not start";

    Fault forbidden;
    forbidden.kind = FaultKind::Forbidden;
    forbidden.count = 0;
    // Limits the fault to requests that come through P; the same pages asked through Q are
    // answered normally.
    forbidden.proxyName = "demo-proxy-p";
    site.SetFault("/offer/", forbidden);
    std::unique_ptr<CommandHarness> details = Command(COMMAND_TYPE_DOWNLOAD_HTML, "/");
    details->SetConst("TypePage", new ClassValue(1));
    details->SetConst("PageNumbers", new ClassValue(1));
    details->session->GetCookies().set("dsid", site.NewSession());
    // The record belongs to the site's shared values, not to a command, so a ban noted in one run
    // is still there for the command of the next.
    BannedProxy* record = details->AddBannedProxies();
    for (int run = 0; run < 3; ++run)
    {
        CommandResultData previous;
        auto* offer = new CatalogItem();
        offer->SetDetailUrls(site.Address() + "/offer/" + std::to_string(run) + ".html");
        previous.GetOutputData().Add(offer);
        ASSERT_TRUE(details->Run(&previous)) << run;
        // Run 0 goes through P and gets no content, yet Run returns true: a refused detail page
        // does not fail the command. Runs 1 and 2 go through Q and read their pages.
        EXPECT_EQ(run != 0, details->Output("PageContent_0").Contains("<!--/content-->")) << run;
    }
    std::vector<std::string> vias;
    for (const LoggedRequest& request : site.Requests())
        vias.push_back(request.via.find("demo-proxy-p") != std::string::npos ? "p" : "q");
    // Without the ban the third page would have gone through P again.
    EXPECT_EQ((std::vector<std::string>{"p", "q", "q"}), vias);
    ASSERT_EQ(1u, record->GetBannedHosts().GetCount());
    EXPECT_EQ(TwoProxies::HostP(), record->GetBannedHosts()[0]);
}

TEST_F(DemoSiteCommands, PagesWithBytesTheirCharsetCannotReadAreKeptWhole)
{
    // Each page is asked once and read whole: the demo in windows-1251 with the byte that
    // charset leaves undefined; the demo in UTF-8 with a seller's Latin-1 text on an ASCII
    // page (read as windows-1252), and in windows-1251 while it declares UTF-8 (its Cyrillic
    // words read as windows-1251).
    struct Case
    {
        const char* name;
        const char* charset;
        FaultKind kind;
        const char* logged;
    };
    const Case cases[] = {
        {"undefined byte", "windows-1251", FaultKind::UndefinedByte, "bytes undefined in windows-1251"},
        {"Latin-1 text", "utf-8", FaultKind::Latin1Text, "it is read as windows-1252"},
        {"wrong charset", "utf-8", FaultKind::WrongCharset, "it is read as windows-1251"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The charset is chosen when a site starts, so each case starts its own site and leaves
        // the fixture's one unused.
        DemoSite own;
        DemoSite::Options options;
        options.charset = c.charset;
        std::string error;
        ASSERT_TRUE(own.Start(options, error)) << error;
        Fault fault;
        fault.kind = c.kind;
        fault.count = 0;
        own.SetFault("/cars", fault);
        // Built directly, since the fixture's Command would take the address and the page script
        // of the other site.
        auto catalog = std::make_unique<CommandHarness>(COMMAND_TYPE_DOWNLOAD_HTML, own.Address() + "/cars");
        catalog->SetConst("ParserScript", new ClassValue(DemoPageScript(own.Address())));
        catalog->SetConst("TypePage", new ClassValue(0));
        catalog->session->GetCookies().set("dsid", own.NewSession());
        LogCapture log;
        ASSERT_TRUE(catalog->Run());
        const wxString text = catalog->Output("CatalogPageText");
        EXPECT_TRUE(text.Contains("<!--/items-->"));
        // Every offer of the page, the last one included.
        EXPECT_TRUE(text.Contains(wxString::Format("data-id=\"%zu\"", own.OfferCount() - 20)));
        EXPECT_TRUE(log.Contains(c.logged, wxLOG_Warning)) << c.logged;
        EXPECT_FALSE(log.Contains("no text could be read"));
        // A single request shows that the page was decoded from the first answer and not asked
        // again because of its bytes.
        EXPECT_EQ(1u, own.Requests().size());
    }
}

TEST_F(DemoSiteCommands, FaultsFailTheirPageWithALogLine)
{
    struct Case
    {
        const char* name;
        FaultKind kind;
        const char* logged;
    };
    const Case cases[] = {{"truncated gzip", FaultKind::TruncatedGzip, "damaged or cut off"},
                          {"huge page", FaultKind::HugePage, "exceeds the limit"}};
    // Lowers the limit to 1 MiB, so the 2 MiB page set below exceeds it without a really large
    // body. The limit is static and has to be put back after the loop, or later tests would run
    // with it.
    wxDecompress::SetMaxInflatedSize(1024 * 1024);
    for (const Case& c : cases)
    {
        Fault fault;
        fault.kind = c.kind;
        fault.count = 0;
        fault.hugeBytes = 2 * 1024 * 1024;
        site.SetFault("/cars", fault);
        std::unique_ptr<CommandHarness> catalog = CatalogWithSession();
        LogCapture log;
        catalog->Run();
        EXPECT_FALSE(catalog->Output("CatalogPageText").Contains("<!--/content-->")) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
    wxDecompress::SetMaxInflatedSize(wxDecompress::DefaultMaxInflatedSize);

    // Malformed extra parameters of a detail page fail that page only.
    site.ClearFaults();
    std::unique_ptr<CommandHarness> details = Command(COMMAND_TYPE_DOWNLOAD_HTML, "/");
    details->SetConst("TypePage", new ClassValue(1));
    // Two detail pages, one for each offer added below. The number at the end of an output's name
    // is the offer's place, so PageContent_1 belongs to the second offer.
    details->SetConst("PageNumbers", new ClassValue(2));
    details->session->GetCookies().set("dsid", site.NewSession());
    CommandResultData previous;
    for (int i = 0; i < 2; ++i)
    {
        auto* offer = new CatalogItem();
        offer->SetDetailUrls(site.Address() + "/offer/" + std::to_string(i) + ".html");
        previous.GetOutputData().Add(offer);
    }
    auto* bad = new ValueData(nullptr, ValueData::VALUE_VARIABLE);
    // "%G1" is no valid escape, as G is not a hexadecimal digit. The name's ending ties these
    // parameters to the second offer, so the first page has to be read as usual.
    bad->SetValue(new ClassValue(wxString("x=%G1&y")));
    previous.GetOutputValues()["DownloadPostParameters_1"] = bad;
    LogCapture log;
    ASSERT_TRUE(details->Run(&previous));
    EXPECT_TRUE(details->Output("PageContent_0").Contains("<!--/content-->"));
    EXPECT_EQ("<none>", details->Output("PageContent_1"));
    EXPECT_TRUE(log.Contains("x=%G1&y"));
}

// A detail page far larger than an offer's page may be (30 MB, a few kilobytes on the wire),
// and one on which the page check's pattern backtracks from every repeated opening tag, are
// refused with one log line each, without holding their worker: the first offer, refused at
// its first start, waits for a later start; the second, refused at its last, is given up for
// good. The other offer's page is read as before, and no page's text was held beyond its
// share of the memory in flight.
TEST_F(DemoSiteCommands, PagesRefusedForWhatTheyAreWaitForALaterStartOrGiveTheirOffersUpWithOneLogLine)
{
    // The budget is a static setting, so the old value is kept here and put back right after the
    // run, before any check can end the test early.
    const int64_t budget = SearchBudget::GetMilliseconds();
    SearchBudget::SetMilliseconds(200);
    Fault big;
    big.kind = FaultKind::BigPage;
    big.count = 0;
    // 31457280 bytes, far over the 4194304 that an offer's page may have, so this page is refused
    // for its size and not by a search.
    big.hugeBytes = 30 * 1024 * 1024;
    site.SetFault("/offer/1.html", big);
    Fault repeated;
    repeated.kind = FaultKind::RepeatedOpenings;
    repeated.count = 0;
    // 307200 bytes is well within the size limit, so this page gets as far as the page check and
    // is stopped there by the search budget.
    repeated.hugeBytes = 300 * 1024;
    site.SetFault("/offer/2.html", repeated);

    std::unique_ptr<CommandHarness> details = Command(COMMAND_TYPE_DOWNLOAD_HTML, "/");
    details->SetConst("TypePage", new ClassValue(1));
    details->SetConst("PageNumbers", new ClassValue(3));
    details->session->GetCookies().set("dsid", site.NewSession());
    CommandResultData previous;
    for (int i = 0; i < 3; ++i)
    {
        auto* offer = new CatalogItem();
        offer->SetId(static_cast<size_t>(10 + i));
        offer->SetProgressStateId(ProgressInWorkflow | ProgressCatalogRead);
        offer->SetDetailUrls(site.Address() + "/offer/" + std::to_string(i) + ".html");
        if (i == 2)
            offer->SetRefusedFileStarts(RefusedFiles::MaxStarts);
        previous.GetOutputData().Add(offer);
    }
    // The peak covers the whole process, so pages read by earlier tests must not count towards the
    // check at the end.
    PageMemory::ResetPeak();
    LogCapture log;
    ASSERT_TRUE(details->Run(&previous));
    SearchBudget::SetMilliseconds(budget);

    EXPECT_TRUE(details->Output("PageContent_0").Contains("<!--/content-->"));
    EXPECT_EQ("<none>", details->Output("PageContent_1"));
    EXPECT_EQ("<none>", details->Output("PageContent_2"));
    const ArrayCatalogs& offers = details->command->GetResult()->GetOutputData();
    // The offer whose page was read keeps the progress it came with; only the refused ones change
    // state.
    EXPECT_EQ(ProgressInWorkflow | ProgressCatalogRead, offers[0]->GetProgressStateId());
    EXPECT_EQ(ProgressPageRefusedNow, offers[1]->GetProgressStateId());
    EXPECT_EQ(1u, offers[1]->GetRefusedFileStarts());
    EXPECT_EQ(ProgressGivenUp, offers[2]->GetProgressStateId());

    const wxString address = site.Address();
    const std::vector<wxString> errors = log.Texts();
    // Only the offer given up is logged as an error. The one that waits for a later start is
    // logged as a warning, so it is looked for separately below, with its level.
    ASSERT_EQ(1u, errors.size()) << wxJoin(wxArrayString(errors.size(), errors.data()), '\n');
    const wxString& searched = errors[0];
    // The size of the searched text stands between the checked start and end of the message and is
    // left open, so the test does not depend on the page's exact length.
    EXPECT_TRUE(searched.StartsWith("The offer page '" + address +
                                    "/offer/2.html' is refused and its offer given up: the search for "
                                    "'<div id=\"content\">.*<!--/content-->' in a text of "))
        << searched;
    EXPECT_TRUE(searched.EndsWith("took more than 200 ms of processor time (refused at 3 starts)")) << searched;
    EXPECT_TRUE(log.Contains("The offer page '" + address +
                                 "/offer/1.html' is refused: the page is larger than the 4194304 bytes an offer's "
                                 "page may have; it is read again at a later start (refused at 1 of 3 starts)",
                             wxLOG_Warning));

    // The big page never took its text's share; the others gave theirs back.
    EXPECT_EQ(0u, PageMemory::GetAccounting().held);
    // The bound is the cost of 614400, twice the bytes of the page with repeated openings, so it
    // leaves room for the pages that were read but not for the text of the 30 MB one.
    EXPECT_LT(PageMemory::GetAccounting().peak, PageMemory::CostOf(2 * 300 * 1024));
}

} // namespace
