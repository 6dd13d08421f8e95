/*
 * Runs the initial command, which fetches a start page to set up a session and then names the
 * command that follows. The first tests check what it keeps from the answer (listed cookies,
 * values in a redirect's query), when it fetches again and how it fails. The later ones give the
 * run a single offer and check, by its progress state and photo list, whether its detail page or
 * its photos are handed on. The offer belongs to the run's context until it is handed on with the
 * result, and a counting subclass shows that it is freed exactly once.
 */
#include "commands/InitialCommand.h"

#include "CommandFixture.h"
#include "PageServer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{

using namespace Dravnel::Test;
using Poco::Net::HTTPServerRequest;
using Poco::Net::HTTPServerResponse;

/// The initial command over a start page of the test server, with the session's name lists.
struct SessionRun
{
    // An empty name list means that nothing is looked for in that place; the list for headers is
    // empty in all these runs. The expiry of 20 minutes is far longer than a test takes, so a
    // second run finds the session fresh unless the test expires it or sets the time to 0.
    SessionRun(PageServer& server, const wxString& urlNames, const wxString& cookieNames, int timeout = 5)
        : harness(COMMAND_TYPE_INITIAL, server.Url("/start"), "GET", timeout)
    {
        harness.SetConst("SessionParamNamesInUrl", new ClassValue(urlNames));
        harness.SetConst("SessionParamNamesInCookies", new ClassValue(cookieNames));
        harness.SetConst("SessionParamNamesInHeader", new ClassValue(wxString()));
        harness.SetConst("ExpiredSessionTimeInMin", new ClassValue(20));
    }

    CommandHarness harness;
};

TEST(InitialCommand, FirstRunFetchesTheStartPageAndKeepsTheListedCookie)
{
    PageServer server;
    server.Route("/start",
                 [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 {
                     response.addCookie(Poco::Net::HTTPCookie("sid", "abc123"));
                     response.addCookie(Poco::Net::HTTPCookie("other", "zzz"));
                     PageServer::Send(response, 200, Html, "<main>start</main>");
                 });
    // Only "sid" is on the cookie list, so "other" must not reach the session although the server
    // sends both.
    SessionRun run(server, "", "sid");
    ASSERT_TRUE(run.harness.Run());
    EXPECT_EQ("abc123", run.harness.session->GetCookies().get("sid", ""));
    EXPECT_FALSE(run.harness.session->GetCookies().has("other"));
    EXPECT_FALSE(run.harness.session->IsExpired());

    // A fresh session is not fetched again within its time.
    ASSERT_TRUE(run.harness.Run());
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_EQ("/start", server.Requests()[0].uri);

    // With a time of 0 minutes it is renewed on every run.
    run.harness.SetConst("ExpiredSessionTimeInMin", new ClassValue(0));
    ASSERT_TRUE(run.harness.Run());
    EXPECT_EQ(2u, server.Requests().size());
}

TEST(InitialCommand, RedirectQueryFillsTheUrlValuesAndAPlainAnswerStillRenews)
{
    PageServer server;
    // The first answer carries sid in the redirect's query and later ones do not, which gives the
    // found and the missing value from one route.
    server.Route("/start", [](HTTPServerRequest&, HTTPServerResponse& response, int hit)
                 { PageServer::Redirect(response, 302, hit == 0 ? "/home?a=1&sid=XYZ" : "/home?a=1"); });
    SessionRun run(server, "sid", "");
    ASSERT_TRUE(run.harness.Run());
    EXPECT_EQ("XYZ", run.harness.session->GetUrlParameters().get("sid", ""));

    LogCapture log;
    // Without this the next run would find the session still within its 20 minutes and fetch
    // nothing.
    run.harness.session->SetExpired(true);
    ASSERT_TRUE(run.harness.Run());
    EXPECT_TRUE(log.Contains("Can't detect session [name:'sid'] in URL!"));

    // A start page answering 200 leaves the value unfilled, yet the session counts as renewed.
    server.Route("/start", [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { PageServer::Send(response, 200, Html, "<main>start</main>"); });
    run.harness.session->SetExpired(true);
    ASSERT_TRUE(run.harness.Run());
    EXPECT_FALSE(run.harness.session->IsExpired());
}

TEST(InitialCommand, TwoTimeOutsThenAnIoErrorEndTheDownload)
{
    PageServer server;
    server.Route("/start",
                 [](HTTPServerRequest&, HTTPServerResponse& response, int hit)
                 {
                     // Hits 0 and 1 outlast the time-out of 1, hit 2 breaks the connection, and
                     // hit 3 is answered: four requests in all. After the sleep the handler still
                     // sends its page, but the client has given up by then.
                     if (hit < 2)
                         std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                     else if (hit == 2)
                         throw std::runtime_error("connection dropped"); // closes without an answer
                     PageServer::Send(response, 200, Html, "<main>start</main>");
                 });
    SessionRun run(server, "", "", 1);
    LogCapture log;
    // The first round ends after three tries (the counter is shared); the second succeeds.
    ASSERT_TRUE(run.harness.Run());
    EXPECT_TRUE(log.Contains("InitialCommand IOException"));
    EXPECT_EQ(4u, server.Requests().size());
}

TEST(InitialCommand, BadStartAddressesFailTheCommandWithTheAddressQuoted)
{
    // One address for each way to be unusable: a broken percent escape in the path, a port above
    // 65535 and a scheme that is not HTTP. No server is needed, since the error has to name the
    // address itself.
    for (const char* address : {"http://127.0.0.1/st%zzart", "http://127.0.0.1:99999999/", "ftp://127.0.0.1/start"})
    {
        CommandHarness harness(COMMAND_TYPE_INITIAL, address);
        LogCapture log;
        EXPECT_FALSE(harness.Run()) << address;
        EXPECT_TRUE(harness.command->GetResult()->GetCommandError().Contains(address))
            << harness.command->GetResult()->GetCommandError();
    }
}

TEST(InitialCommand, WithoutScriptTheRunStops)
{
    CommandHarness harness(COMMAND_TYPE_INITIAL, "http://127.0.0.1:1/");
    // Replaces the harness's script with a value that has the script type but no script given to
    // it, and the command must then stop with its own error text.
    harness.SetConst("ParserScript", new ClassValue(ClassValue::TYPE_PARSERSCRIPT));
    EXPECT_FALSE(harness.Run());
    EXPECT_EQ("Can't initalize the RenderScript!", harness.command->GetResult()->GetCommandError());
}

/// An offer that counts how often it is deleted.
class CountedOffer : public CatalogItem
{
public:
    // Holds a reference to the counter, so the counter must outlive the offer; the tests declare
    // it before the run that owns the offer.
    explicit CountedOffer(int& deleted) : m_deleted(deleted) {}
    // The base destructor is virtual, so deleting the offer through a CatalogItem pointer is
    // counted too.
    ~CountedOffer() override { ++m_deleted; }

private:
    int& m_deleted;
};

/// A refresh of one offer: what the command hands on for the offer's progress state.
struct OfferCase
{
    const char* name;
    int progress;
    // Photo addresses in one string, parted by semicolons.
    const char* photos;
    CommandType next;
    bool fetches;
    // For photos, the expected addresses in order; for a detail page just the number of entries is
    // compared, with PageNumbers.
    std::vector<const char*> handedOn;
    // Compared when something is fetched, since otherwise the offer does not go into the result.
    int progressAfter;
};

class OneOfferRefresh : public testing::TestWithParam<OfferCase>
{
};

TEST_P(OneOfferRefresh, HandsOnTheDetailPageOrThePhotos)
{
    const OfferCase& c = GetParam();
    PageServer server;
    server.Route("/start", [](HTTPServerRequest&, HTTPServerResponse& response, int)
                 { PageServer::Send(response, 200, Html, "<main>start</main>"); });
    int deleted = 0;
    // Held by pointer so that the test can end the run itself and then read the counter, which is
    // still alive.
    auto runHolder = std::make_unique<SessionRun>(server, "", "");
    SessionRun& run = *runHolder;
    // The order matters: with nothing to fetch, the command names the first follower, here the
    // HTML download.
    run.harness.data.GetNextCommandIds().Add(CommandTypeID(COMMAND_TYPE_DOWNLOAD_HTML, 2));
    run.harness.data.GetNextCommandIds().Add(CommandTypeID(COMMAND_TYPE_DOWNLOAD_FILE, 3));
    // The context takes ownership further down; this pointer is kept to set the offer up and to
    // compare addresses, not to delete it.
    auto* offer = new CountedOffer(deleted);
    offer->SetId(5);
    offer->SetProgressStateId(c.progress);
    offer->SetDetailUrls("http://site/offer/5");
    offer->SetBigImagesUrls(c.photos);
    run.harness.context.SetCatalog(std::unique_ptr<CatalogItem>(offer));

    ASSERT_TRUE(run.harness.Run());
    CommandResultData* result = run.harness.command->GetResult();
    EXPECT_EQ(c.next, result->GetNextCommandId().GetType());
    if (c.fetches && c.next == COMMAND_TYPE_DOWNLOAD_HTML)
    {
        // At this stage the value holds the address to fetch, not the text of a page.
        EXPECT_EQ("http://site/offer/5", run.harness.Output("PageContent_0"));
    }
    if (c.next == COMMAND_TYPE_DOWNLOAD_FILE)
    {
        for (size_t i = 0; i < c.handedOn.size(); ++i)
            EXPECT_EQ(c.handedOn[i], run.harness.Output(wxString::Format("DownloadFileUrl_%d", int(i))));
    }
    if (c.fetches)
    {
        EXPECT_EQ(wxString::Format("%d", int(c.handedOn.size())), run.harness.Output("PageNumbers"));
        ASSERT_EQ(1u, result->GetOutputData().GetCount());
        EXPECT_EQ(c.progressAfter, result->GetOutputData()[0]->GetProgressStateId());
    }
    else
    {
        EXPECT_EQ("<none>", run.harness.Output("PageNumbers"));
        EXPECT_EQ(offer, run.harness.context.GetCatalog()) << "nothing to fetch: the offer stays with the run";
    }
    // Handed on with the result or left with the run: freed once, when the run ends.
    runHolder.reset();
    EXPECT_EQ(1, deleted);
}

TEST(InitialCommand, OneOfferRefreshWithoutASessionFreesTheOfferWithTheRun)
{
    int deleted = 0;
    {
        // Nothing listens at the start address: every round of the session download fails.
        CommandHarness harness(COMMAND_TYPE_INITIAL, "http://127.0.0.1:1/start", "GET", 1);
        harness.SetConst("SessionParamNamesInUrl", new ClassValue(wxString()));
        harness.SetConst("SessionParamNamesInCookies", new ClassValue(wxString()));
        harness.SetConst("SessionParamNamesInHeader", new ClassValue(wxString()));
        harness.SetConst("ExpiredSessionTimeInMin", new ClassValue(20));
        auto* offer = new CountedOffer(deleted);
        offer->SetId(5);
        // With 16 the offer would have its detail page fetched, so it is the failing session alone
        // that keeps it from being handed on.
        offer->SetProgressStateId(16);
        harness.context.SetCatalog(std::unique_ptr<CatalogItem>(offer));
        EXPECT_FALSE(harness.Run());
        EXPECT_EQ(0, deleted) << "the run still holds it";
    }
    EXPECT_EQ(1, deleted);
}

// Traced by bits: 19 with 16 cleared gives 3, and 16 or 32 alone gives 0. 66 is 2 with 64, which
// limits the photos to the first and is cleared, leaving 2. A plain 2 hands on all photos and
// gains 4, making 6; "a;;b;" gives three entries, as the empty piece in the middle keeps its place
// and the one at the end is dropped.
INSTANTIATE_TEST_SUITE_P(
    States, OneOfferRefresh,
    testing::Values(
        OfferCase{"unfinished", 16, "", COMMAND_TYPE_DOWNLOAD_HTML, true, {"x"}, 0},
        // Given up for its page, which no pass reads again: the user's refresh reads it.
        OfferCase{"given_up", 32, "", COMMAND_TYPE_DOWNLOAD_HTML, true, {"x"}, 0},
        OfferCase{"detail_bit", 1 | 16 | 2, "a;b", COMMAND_TYPE_DOWNLOAD_HTML, true, {"x"}, 3},
        OfferCase{"first_photo_only", 2 | 64, "a;b;c", COMMAND_TYPE_DOWNLOAD_FILE, true, {"a"}, 2},
        OfferCase{"all_photos_with_an_empty_piece", 2, "a;;b;", COMMAND_TYPE_DOWNLOAD_FILE, true, {"a", "", "b"}, 6},
        // The first follower, and success: a refresh with nothing to fetch is done.
        OfferCase{"nothing_to_fetch", 8, "a", COMMAND_TYPE_DOWNLOAD_HTML, false, {}, 8}),
    [](const testing::TestParamInfo<OfferCase>& param) { return std::string(param.param.name); });

} // namespace
