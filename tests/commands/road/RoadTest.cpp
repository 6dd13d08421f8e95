// The whole road against the demo site: the engine runs one search request over the site's
// definition, as the site reader reads it, into a fresh database; an offer whose detail page
// says it has expired; then the same road in a child process killed at random moments, and a
// stop while every worker waits for the site.

#include "Road.h"

#include "DemoSite.h"
#include "Pages.h"
#include "commands/OfferProgress.h"
#include "commands/RefusedFiles.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/parserscript/SearchBudget.h"
#include "factory/commands/AbstractCommand.h"
#include "factory/commands/ThreadPool.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/EngineClock.h"
#include "workflowcore/data/SearchCriteriaExecuteItem.h"

#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sys/resource.h>
#include <thread>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

namespace
{

using namespace Dravnel::Test;
using Dravnel::Core::AbstractCommand;
using Dravnel::Core::EngineClock;
using Dravnel::Core::SearchCriteria;
using Dravnel::Core::SearchCriteriaExecuteItem;
using Dravnel::DemoSite::DemoSite;
using Dravnel::DemoSite::Fault;
using Dravnel::DemoSite::FaultKind;
using Dravnel::DemoSite::LoggedRequest;

const size_t Offers = 30;
const size_t PageSize = 10;

/// Waits until the condition holds; false after `seconds`. The engine reports nothing the
/// test could wait on, so its counters are looked at every few milliseconds.
bool WaitFor(const std::function<bool()>& condition, int seconds = 60)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

/// The processor time this process used so far, in seconds.
double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Every row of the query over a read-only connection of its own, each column as text.
std::vector<std::vector<std::string>> Query(const wxString& file, const std::string& sql)
{
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.push_back(text ? text : "NULL");
            }
            rows.push_back(row);
        }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

std::set<std::string> Column(const std::vector<std::vector<std::string>>& rows)
{
    std::set<std::string> values;
    for (const auto& row : rows)
        values.insert(row.at(0));
    return values;
}

class RoadFixture : public testing::Test
{
protected:
    /// The picture files an offer names: its list picture, and each photo of its picture
    /// list in its three sizes, large first.
    static std::vector<wxString> PhotoFiles(const std::string& image, const std::string& images)
    {
        using Dravnel::Core::CatalogItemImages;
        std::vector<wxString> files;
        if (!image.empty() && image != "NULL")
            files.push_back(wxString::FromUTF8(image));
        const std::unique_ptr<CatalogItemImages> list(
            Dravnel::Core::CatalogItemImagesHandler::GetImages(wxString::FromUTF8(images)));
        for (size_t i = 0; list && i < list->GetRawNames().size(); ++i)
            for (const auto size :
                 {CatalogItemImages::IMAGE_FULL, CatalogItemImages::IMAGE_MEDIUM, CatalogItemImages::IMAGE_SMALL})
                files.push_back(list->GetFullNameByIndex(i, size));
        return files;
    }

    /// The number of photos in an offer's picture list.
    static size_t PhotoCount(const std::string& images)
    {
        const std::unique_ptr<Dravnel::Core::CatalogItemImages> list(
            Dravnel::Core::CatalogItemImagesHandler::GetImages(wxString::FromUTF8(images)));
        return list ? list->GetRawNames().size() : 0;
    }

    /// Every photo of the offer lies in today's folder in its three sizes.
    static void CheckPhotos(const std::string& images)
    {
        const std::vector<wxString> files = PhotoFiles(std::string(), images);
        ASSERT_FALSE(files.empty()) << images;
        // The site's photos are smaller than the full size: enlarged into it.
        const wxSize sizes[] = {{680, 505}, {256, 182}, {98, 76}};
        for (size_t i = 0; i < files.size(); ++i)
        {
            EXPECT_TRUE(files[i].Contains("imgs/" + wxDateTime::Now().FormatISODate())) << files[i];
            wxImage picture(files[i]);
            ASSERT_TRUE(picture.IsOk()) << files[i];
            EXPECT_EQ(sizes[i % 3], picture.GetSize()) << files[i];
        }
    }

    /// The site of the road tests: offers none of which has expired.
    virtual DemoSite::Options SiteOptions() const
    {
        DemoSite::Options options;
        options.seed = 5;
        options.offers = Offers;
        options.pageSize = PageSize;
        return options;
    }

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_site.Start(SiteOptions(), error)) << error;
        // The clock stands still at the real time: publication dates are in its past, and
        // the refresh period passes only when the test moves it.
        EngineClock::UseSystemTime();
        m_start = EngineClock::Now();
        EngineClock::SetFixedTime(m_start);
    }

    void TearDown() override
    {
        m_road.reset();
        EngineClock::UseSystemTime();
        m_site.Stop();
    }

    Road& MakeRoad(bool photos = true, int poolSize = 15)
    {
        Road::Options options;
        options.address = m_site.Address();
        options.folder = m_dir.Path();
        options.photos = photos;
        options.poolSize = poolSize;
        m_road = std::make_unique<Road>(options);
        std::string error;
        EXPECT_TRUE(m_road->Prepare(error)) << error;
        return *m_road;
    }

    /// Makes the road and lets its search request run once; false when it did not.
    bool RunOnce()
    {
        MakeRoad();
        return m_road->Start() && WaitForRuns(1);
    }

    bool WaitForRuns(uint64_t count)
    {
        return WaitFor([&] { return m_road->Scheduler()->GetFinishedRuns() >= count; });
    }

    std::vector<std::string> Targets() const
    {
        std::vector<std::string> targets;
        for (const LoggedRequest& request : m_site.Requests())
            targets.push_back(request.target);
        return targets;
    }

    std::string Detail(size_t number) const { return "/offer/" + std::to_string(number) + ".html"; }

    /// Whether a request whose target starts with `prefix` came.
    bool Asked(const std::string& prefix) const
    {
        const std::vector<std::string> targets = Targets();
        return std::any_of(targets.begin(), targets.end(),
                           [&](const std::string& target) { return target.compare(0, prefix.size(), prefix) == 0; });
    }

    /// Runs the road in a process of its own over the folder, with photos or without, and
    /// kills it once `condition` holds; false when it never did.
    bool KillRoadChildWhen(const TempDir& folder, bool photos, const std::function<bool()>& condition)
    {
        Poco::Pipe output;
        Poco::ProcessHandle child = Poco::Process::launch(
            DRAVNEL_ROAD_CHILD, {m_site.Address(), folder.Path().utf8_string(), photos ? "1" : "0"}, nullptr, &output,
            nullptr);
        const bool reached = WaitFor(condition);
        Poco::Process::kill(child);
        child.wait();
        return reached;
    }

    /// Waits until the engine's pools are idle; false after `seconds`. A pool that never
    /// comes idle fails the test without hanging it: its waiting thread is left behind.
    static bool PoolsIdleWithin(int seconds)
    {
        auto idle = std::make_shared<std::atomic<bool>>(false);
        std::thread waiter(
            [idle]
            {
                AbstractCommand::WaitPools();
                idle->store(true);
            });
        const bool ended = WaitFor([&] { return idle->load(); }, seconds);
        if (ended)
            waiter.join();
        else
            waiter.detach();
        return ended;
    }

    /// A fault of the kind on every request to each of the prefixes.
    void FaultEveryTime(FaultKind kind, std::initializer_list<std::string> prefixes)
    {
        Fault fault;
        fault.kind = kind;
        fault.count = 0;
        for (const std::string& prefix : prefixes)
            m_site.SetFault(prefix, fault);
    }

    std::vector<std::vector<std::string>> Rows(const std::string& sql) const
    {
        return Query(m_road->DatabaseFile(), sql);
    }

    DemoSite m_site;
    TempDir m_dir{true};
    /// Offers log their unreadable dates; nothing may open a log window.
    LogCapture m_log;
    int64_t m_start = 0;
    std::unique_ptr<Road> m_road;
};

/// The requests of one catalog page's walk: the catalog page, then what its offers needed.
struct PageWalk
{
    std::string catalog;
    std::set<std::string> rest;
};

/// The targets split at each catalog page; what comes before the first one is the first
/// walk's `rest`, with an empty catalog.
std::vector<PageWalk> Walks(const std::vector<std::string>& targets)
{
    std::vector<PageWalk> walks(1);
    for (const std::string& target : targets)
        if (target.compare(0, 5, "/cars") == 0)
            walks.push_back({target, {}});
        else
            walks.back().rest.insert(target);
    return walks;
}

TEST_F(RoadFixture, SearchRequestFromStartPageToStoredOffers)
{
    // A catalog page and a detail page carry a NUL and a byte that is no UTF-8: each costs
    // one character, not the page (no page is asked twice, no offer is missing below). A
    // detail page labelled ISO-8859-1 keeps the euro, quotes and dashes of windows-1252 in its
    // stored description, as a browser shows them (read as Latin-1 they were lost).
    FaultEveryTime(FaultKind::StrayBytes, {"/cars?page=2", Detail(Offers - 3)});
    const size_t signs = Offers - 5;
    FaultEveryTime(FaultKind::Windows1252Text, {Detail(signs)});
    ASSERT_TRUE(RunOnce());
    Road& road = *m_road;

    // The start page; catalog pages 1 to 3, each followed by its offers' detail pages (with
    // their sub-pages), phone pictures and photos; then page 1 again, whose first offer is
    // known, which ends the run.
    const std::vector<PageWalk> walks = Walks(Targets());
    ASSERT_EQ(5u, walks.size());
    EXPECT_EQ(std::set<std::string>{"/"}, walks[0].rest);
    const char* const catalogs[] = {"/cars", "/cars?page=2", "/cars?page=3", "/cars"};
    for (size_t page = 0; page < 3; ++page)
    {
        EXPECT_EQ(catalogs[page], walks[page + 1].catalog);
        std::set<std::string> expected;
        for (size_t i = 0; i < PageSize; ++i)
        {
            const size_t number = Offers - 1 - page * PageSize - i;
            expected.insert(Detail(number));
            expected.insert("/offer/" + std::to_string(number) + "/more.html");
            expected.insert("/phone/" + std::to_string(number) + ".png");
            // A search run fetches the first photo; the others wait for the user to open the
            // offer.
            if (m_site.Generator().Get(number).photos > 0)
                expected.insert("/photo/" + std::to_string(number) + "/0.jpg");
        }
        EXPECT_EQ(expected, walks[page + 1].rest) << "page " << page + 1;
    }
    EXPECT_EQ(catalogs[3], walks[4].catalog);
    EXPECT_TRUE(walks[4].rest.empty());
    EXPECT_TRUE(m_log.Contains("were replaced by U+FFFD", wxLOG_Warning));
    EXPECT_FALSE(m_log.Contains("no text could be read"));
    // Catalog and detail pages go with the session cookie.
    const std::string cookie = "dsid=" + m_site.Sessions().at(0);
    for (const LoggedRequest& request : m_site.Requests())
        if (request.target.compare(0, 5, "/cars") == 0 || request.target.compare(0, 7, "/offer/") == 0)
        {
            EXPECT_EQ(cookie, request.cookie) << request.target;
        }

    // Exactly the served offers, each complete: detail address, state, publication time,
    // description, the phone read from its picture, the seller's address, its short index row,
    // progress 2, and its photos in three sizes.
    const auto offers =
        Rows("SELECT detailUrls, stateId, dateCreated, catalogId, fullInfo, phone, progressStateId, images, "
             "shortAddress FROM CatalogItem");
    std::set<std::string> served;
    for (size_t i = 0; i < Offers; ++i)
        served.insert(m_site.Address() + Detail(i));
    EXPECT_EQ(served, Column(offers));
    size_t phones = 0;
    size_t addresses = 0;
    size_t times = 0;
    for (const auto& row : offers)
    {
        SCOPED_TRACE(row[0]);
        const Dravnel::DemoSite::Offer offer = m_site.Generator().Get(std::stoul(row[0].substr(row[0].rfind('/') + 1)));
        EXPECT_EQ(offer.sold ? "1" : "0", row[1]);
        // The site writes its times in the time of the machine it runs on, as the user's.
        wxDateTime published;
        ASSERT_TRUE(published.ParseFormat(offer.published, "%Y-%m-%d %H:%M")) << offer.published;
        times += std::to_string(published.GetTicks()) == row[2];
        EXPECT_EQ(std::to_string(published.GetTicks()), row[2]) << offer.published;
        EXPECT_TRUE(std::any_of(offer.description.begin(), offer.description.end(),
                                [&](const std::string& section) { return row[4].find(section) != std::string::npos; }))
            << row[4];
        if (row[0] == m_site.Address() + Detail(signs))
        {
            EXPECT_NE(std::string::npos, row[4].find(Dravnel::DemoSite::Pages::Windows1252SignsText)) << row[4];
        }
        wxString phone = wxString::FromUTF8(offer.phone);
        Dravnel::Core::CatalogItem::ClearPhone(phone);
        phones += phone.utf8_string() == row[5];
        EXPECT_EQ(phone.utf8_string(), row[5]);
        addresses += offer.city + ", " + offer.street == row[8];
        EXPECT_EQ(offer.city + ", " + offer.street, row[8]);
        EXPECT_EQ("2", row[6]);
        EXPECT_EQ("1", Rows("SELECT COUNT(*) FROM ShortCatalogIndex WHERE catalogItemID=" + row[3]).at(0).at(0));
        // The year is kept as a first registration (year * 16, no month), the mileage in km.
        const auto index =
            Rows("SELECT indxMANUFACTUREDATE, indxMILEAGE FROM ShortCatalogIndex WHERE catalogItemID=" + row[3]);
        EXPECT_EQ((std::vector<std::string>{std::to_string(offer.year * 16), std::to_string(offer.mileage)}),
                  index.at(0));
        if (offer.photos > 0)
            CheckPhotos(row[7]);
    }
    std::cout << "[ road ] " << phones << "/" << offers.size() << " phones right, " << addresses << "/" << offers.size()
              << " addresses right, " << times << "/" << offers.size() << " publication times right" << std::endl;
    // No download left a temporary file behind, and the pictures' copies in the day's
    // "temp" folder went once the offers' image data was stored.
    wxArrayString files;
    wxDir::GetAllFiles(road.FilesFolder(), &files);
    for (const wxString& file : files)
    {
        const wxArrayString folders = wxFileName(file).GetDirs();
        EXPECT_FALSE(file.EndsWith(".tmp") || folders.Index("temp") != wxNOT_FOUND) << file;
    }
    // One found-offer batch for each page with new offers.
    EXPECT_EQ((std::vector<size_t>{PageSize, PageSize, PageSize}), road.Batches().Sizes());

    // New offers wait for the refresh period, counted from the end of the run; the next run
    // stores them alone and ends at the first known offer.
    m_site.AddOffers(5);
    m_site.ClearRequests();
    const int64_t period = std::max<int64_t>(SearchCriteriaExecuteItem::GetRefreshPeriod(0),
                                             road.Page()->GetWebSite()->GetMinimumRefreshTime());
    EngineClock::SetFixedTime(m_start + period + 1);
    ASSERT_TRUE(WaitForRuns(2));
    // Only page 1 brings offers to fetch; a further catalog page, if read, brings none.
    const std::vector<PageWalk> again = Walks(Targets());
    ASSERT_GE(again.size(), 2u);
    EXPECT_EQ("/cars", again[1].catalog);
    for (size_t i = 2; i < again.size(); ++i)
        EXPECT_TRUE(again[i].rest.empty()) << again[i].catalog;
    std::set<std::string> newUrls;
    for (size_t i = 0; i < 5; ++i)
    {
        newUrls.insert(m_site.Address() + Detail(Offers + i));
        EXPECT_EQ(1u, again[1].rest.count(Detail(Offers + i)));
    }
    const auto added = Rows("SELECT detailUrls FROM CatalogItem WHERE catalogId > " + std::to_string(Offers));
    EXPECT_EQ(newUrls, Column(added));
    EXPECT_EQ((std::vector<size_t>{PageSize, PageSize, PageSize, 5}), road.Batches().Sizes());
}

TEST_F(RoadFixture, AnUnreadableCatalogPageIsPassedByAndReadByALaterWalk)
{
    // Page 2 of 3 fails every time it is asked: once the end of the walk, so that page 3's
    // offers were never found either. The walk passes it by and goes on with page 3.
    FaultEveryTime(FaultKind::ServerError, {"/cars?page=2"});
    ASSERT_TRUE(RunOnce());
    Road& road = *m_road;
    const std::vector<std::string> targets = Targets();
    EXPECT_NE(targets.end(), std::find(targets.begin(), targets.end(), "/cars?page=3"));
    EXPECT_TRUE(m_log.Contains("/cars?page=2' could not be read: it is passed by, and the walk goes on with '" +
                               m_site.Address() + "/cars?page=3'"));
    std::set<std::string> expected;
    for (size_t page : {0, 2})
        for (size_t i = 0; i < PageSize; ++i)
            expected.insert(m_site.Address() + Detail(Offers - 1 - page * PageSize - i));
    EXPECT_EQ(expected, Column(Rows("SELECT detailUrls FROM CatalogItem")));
    EXPECT_TRUE(m_log.Contains("passed 1 catalog pages by: it is not marked whole", wxLOG_Message));

    // The page reads again: the next walk goes on past the offers it knows, to page 2's.
    m_site.ClearFaults();
    const int64_t period = std::max<int64_t>(SearchCriteriaExecuteItem::GetRefreshPeriod(0),
                                             road.Page()->GetWebSite()->GetMinimumRefreshTime());
    EngineClock::SetFixedTime(m_start + period + 1);
    ASSERT_TRUE(WaitForRuns(2));
    for (size_t i = 0; i < PageSize; ++i)
        expected.insert(m_site.Address() + Detail(Offers - 1 - PageSize - i));
    EXPECT_EQ(expected, Column(Rows("SELECT detailUrls FROM CatalogItem")));
    EXPECT_EQ(Offers, expected.size());
}

TEST_F(RoadFixture, DetailPagesTooBigOrBacktrackingAreReadAgainAtLaterStartsUpToTheBoundThenGivenUp)
{
    // A detail page of 30 MB (a few kilobytes on the wire) on the first catalog page, and
    // one of 900 KB repeating the content's opening tag on the second, whose page check
    // would backtrack for minutes. Such a page was given up at once, for good, even when a
    // busy machine or a site's passing fault refused it.
    const size_t big = Offers - 2;
    const size_t backtracking = Offers - 1 - PageSize - 3;
    Fault fault;
    fault.count = 0;
    fault.kind = FaultKind::BigPage;
    fault.hugeBytes = 30 * 1024 * 1024;
    m_site.SetFault(Detail(big), fault);
    fault.kind = FaultKind::RepeatedOpenings;
    fault.hugeBytes = 900 * 1024;
    m_site.SetFault(Detail(backtracking), fault);
    ASSERT_TRUE(RunOnce());

    // The walk went on over every catalog page, and every other offer is complete.
    const std::vector<std::string> targets = Targets();
    for (const char* page : {"/cars?page=2", "/cars?page=3"})
        EXPECT_NE(targets.end(), std::find(targets.begin(), targets.end(), page)) << page;
    const unsigned bound = Dravnel::Core::RefusedFiles::MaxStarts;
    const int shift = Dravnel::Core::CatalogItem::REFUSED_FILE_STARTS_SHIFT;
    const int waiting = Dravnel::Core::ProgressPageRefusedNow;
    for (unsigned start = 1;; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        // Refused at fewer starts than the bound, the offers wait for the next start, with
        // the starts counted; refused at the bound, they are given up.
        const std::string refused =
            start < bound ? std::to_string(waiting | static_cast<int>(start << shift)) : std::string("32");
        const auto progress = Rows("SELECT detailUrls, progressStateId FROM CatalogItem");
        ASSERT_EQ(Offers, progress.size());
        for (const auto& row : progress)
        {
            const bool isRefused =
                row[0] == m_site.Address() + Detail(big) || row[0] == m_site.Address() + Detail(backtracking);
            EXPECT_EQ(isRefused ? refused : "2", row[1]) << row[0];
        }
        const std::vector<std::string> all = Targets();
        for (const size_t number : {big, backtracking})
            EXPECT_EQ(1, std::count(all.begin(), all.end(), Detail(number))) << number;
        if (start == bound)
            break;
        m_site.ClearRequests();
        m_road.reset();
        MakeRoad();
        ASSERT_EQ(2u, m_road->Scheduler()->GetUnfinishedCount());
        ASSERT_TRUE(m_road->Start());
        ASSERT_TRUE(WaitForRuns(3));
        ASSERT_TRUE(WaitFor([&] { return m_road->Scheduler()->GetUnfinishedCount() == 0; }));
        ASSERT_TRUE(
            WaitFor([&] { return m_road->Scheduler()->GetFinishedRuns() >= m_road->Scheduler()->GetStartedRuns(); }));
    }
    EXPECT_TRUE(m_log.Contains(
        "The offer page '" + m_site.Address() + Detail(big) + "' is refused: the page is larger than", wxLOG_Warning));
    EXPECT_TRUE(m_log.Contains("The offer page '" + m_site.Address() + Detail(backtracking) +
                               "' is refused and its offer given up: the search for"));

    // The next start takes neither up again, nor does a later pass.
    m_site.ClearRequests();
    m_road.reset();
    MakeRoad();
    EXPECT_EQ(0u, m_road->Scheduler()->GetUnfinishedCount());
    ASSERT_TRUE(m_road->Start());
    ASSERT_TRUE(WaitForRuns(1));
    const std::vector<std::string> all = Targets();
    for (const size_t number : {big, backtracking})
        EXPECT_EQ(0, std::count(all.begin(), all.end(), Detail(number))) << number;
}

TEST_F(RoadFixture, StopEndsAWorkerSearchingABacktrackingPage)
{
    // A page whose check would backtrack for many minutes (each start from where PCRE2 backtracks
    // stays under its match limit), with a search budget to match: only the stop can end its
    // worker.
    const int64_t budget = Dravnel::Core::SearchBudget::GetMilliseconds();
    Dravnel::Core::SearchBudget::SetMilliseconds(24 * 3600 * 1000);
    const size_t backtracking = Offers - 3;
    Fault fault;
    fault.count = 0;
    fault.kind = FaultKind::RepeatedOpenings;
    fault.hugeBytes = 900 * 1024;
    m_site.SetFault(Detail(backtracking), fault);
    Road& road = MakeRoad();
    ASSERT_TRUE(road.Start());
    // Every other detail page of the catalog page came with its sub-page.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const std::vector<std::string> targets = Targets();
            return Asked(Detail(backtracking)) &&
                   std::count_if(targets.begin(), targets.end(),
                                 [](const std::string& target)
                                 { return target.find("/more.html") != std::string::npos; }) >= long(PageSize - 1);
        }));
    // Then the backtracking page's search keeps a processor busy.
    const double busy = ProcessorSeconds() + 1;
    ASSERT_TRUE(WaitFor([busy] { return ProcessorSeconds() > busy; }));

    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(road.Stop());
    // The run ends, which the program's end waits for (a stopped worker counts as idle in
    // its pool even while it searches).
    Dravnel::Core::Manager* runs = road.Scheduler();
    const bool ended = WaitFor([runs] { return runs->GetFinishedRuns() >= runs->GetStartedRuns(); }, 20);
    Dravnel::Core::SearchBudget::SetMilliseconds(budget);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(PoolsIdleWithin(5));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    // Stopped, the offer is not given up: a later start reads its page again.
    EXPECT_FALSE(m_log.Contains("is refused and its offer given up"));
}

/// The demo site in windows-1251, a single-byte charset.
class Cp1251Road : public RoadFixture
{
protected:
    DemoSite::Options SiteOptions() const override
    {
        DemoSite::Options options = RoadFixture::SiteOptions();
        options.charset = "windows-1251";
        return options;
    }
};

TEST_F(Cp1251Road, ByteTheCharsetLeavesUndefinedCostsNoOffer)
{
    // A catalog page and a detail page with 0x98, the one byte windows-1251 leaves undefined:
    // each once read as no text at all, asked three times a pass and lost with its offers.
    FaultEveryTime(FaultKind::UndefinedByte, {"/cars?page=2", Detail(Offers - 3)});
    ASSERT_TRUE(RunOnce());
    const std::vector<std::string> targets = Targets();
    EXPECT_EQ(1, std::count(targets.begin(), targets.end(), "/cars?page=2"));
    EXPECT_EQ(1, std::count(targets.begin(), targets.end(), Detail(Offers - 3)));
    EXPECT_TRUE(m_log.Contains("bytes undefined in windows-1251", wxLOG_Warning));
    const auto offers = Rows("SELECT detailUrls, progressStateId, shortAddress FROM CatalogItem");
    EXPECT_EQ(Offers, offers.size());
    for (const auto& row : offers)
    {
        const Dravnel::DemoSite::Offer offer = m_site.Generator().Get(std::stoul(row[0].substr(row[0].rfind('/') + 1)));
        EXPECT_EQ("2", row[1]) << row[0];
        EXPECT_EQ(offer.city + ", " + offer.street, row[2]) << row[0];
    }
}

TEST_F(RoadFixture, FailedFirstPageWaitsOutTheFailurePause)
{
    Fault broken;
    broken.kind = FaultKind::ServerError;
    broken.count = 0;
    m_site.SetFault("/cars", broken);
    ASSERT_TRUE(RunOnce());
    Road& road = *m_road;
    EXPECT_TRUE(Rows("SELECT catalogId FROM CatalogItem").empty());
    EXPECT_EQ(1u, road.Scheduler()->GetStartedRuns());

    // 14 seconds on the engine clock: still within the pause. The scheduler looks at its
    // schedule several times and starts nothing.
    EngineClock::SetFixedTime(m_start + 14);
    const uint64_t steps = road.Scheduler()->GetSteps();
    ASSERT_TRUE(WaitFor([&] { return road.Scheduler()->GetSteps() >= steps + 5; }));
    EXPECT_EQ(1u, road.Scheduler()->GetStartedRuns());

    m_site.ClearFaults();
    EngineClock::SetFixedTime(m_start + 16);
    ASSERT_TRUE(WaitFor([&] { return road.Scheduler()->GetStartedRuns() >= 2; }));
}

TEST_F(RoadFixture, StopWithEveryWorkerWaitingForTheSite)
{
    // Every detail page is held 30 s, and the pools are as large as a catalog page: every
    // page-download worker waits for the site.
    m_site.SetFault("/offer/", Fault::Held(30000));
    Road& road = MakeRoad(true, int(PageSize));
    ASSERT_TRUE(road.Start());
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const std::vector<std::string> targets = Targets();
            return std::count_if(targets.begin(), targets.end(),
                                 [](const std::string& target)
                                 { return target.compare(0, 7, "/offer/") == 0; }) >= long(PageSize);
        }));

    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(road.Stop());
    const auto stopped = std::chrono::steady_clock::now();
    EXPECT_LT(stopped - before, std::chrono::seconds(2));
    // The pools are idle within the network time-out (20 s) of the held requests.
    EXPECT_TRUE(PoolsIdleWithin(25));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(25));
}

/// The demo's own offers (its seed), all on one catalog page: offer 10, tenth from the top,
/// says on its detail page that it has expired.
class ExpiredOfferRoad : public RoadFixture
{
protected:
    static constexpr size_t DemoOffers = 20;

    DemoSite::Options SiteOptions() const override
    {
        DemoSite::Options options;
        options.offers = DemoOffers;
        options.pageSize = DemoOffers;
        return options;
    }

    /// The numbers of the offers the site answers as expired.
    std::vector<size_t> ExpiredOffers() const
    {
        std::vector<size_t> expired;
        for (size_t number = 0; number < DemoOffers; ++number)
            if (m_site.Generator().Get(number).expired)
                expired.push_back(number);
        return expired;
    }
};

TEST_F(ExpiredOfferRoad, AnExpiredDetailPageLeavesItsSlotEmptyAndTheOtherOffersComplete)
{
    const std::vector<size_t> expired = ExpiredOffers();
    ASSERT_EQ(std::vector<size_t>{10}, expired);

    ASSERT_TRUE(RunOnce());

    // The site's page check finds the expired note: the page fails with its own line, an
    // ordinary message, and the detail and photo steps skip that slot without a word. An
    // expired offer is the site's everyday answer: it logged three errors a user could do
    // nothing about.
    EXPECT_TRUE(m_log.Contains("cannot render content error:4 url:'" + Detail(expired[0]) + "'", wxLOG_Message));
    EXPECT_EQ(std::vector<wxString>{}, m_log.Texts(wxLOG_Error));

    // Every offer is stored; each other one is complete from its own detail page (its
    // neighbours in the slots around the empty one too), the expired one is left to be read
    // again.
    const auto offers = Rows("SELECT detailUrls, progressStateId, fullInfo FROM CatalogItem");
    ASSERT_EQ(DemoOffers, offers.size());
    for (const auto& row : offers)
    {
        SCOPED_TRACE(row[0]);
        const size_t number = std::stoul(row[0].substr(row[0].rfind('/') + 1));
        const Dravnel::DemoSite::Offer offer = m_site.Generator().Get(number);
        if (number == expired[0])
        {
            EXPECT_EQ(16, std::stoi(row[1]) & 16) << row[1];
            EXPECT_FALSE(std::any_of(offer.description.begin(), offer.description.end(),
                                     [&](const std::string& section)
                                     { return row[2].find(section) != std::string::npos; }))
                << row[2];
            continue;
        }
        EXPECT_EQ("2", row[1]);
        EXPECT_TRUE(std::any_of(offer.description.begin(), offer.description.end(),
                                [&](const std::string& section) { return row[2].find(section) != std::string::npos; }))
            << row[2];
    }
}

// The site answered the offer's detail page as expired: the offer was left to be read again,
// and every later start asked the page again, for ever, to get the same answer.
TEST_F(ExpiredOfferRoad, RegressionAnOfferTheSiteSaidIsGoneIsNotAskedAgainAtLaterStarts)
{
    const std::vector<size_t> expired = ExpiredOffers();
    ASSERT_EQ(std::vector<size_t>{10}, expired);
    ASSERT_TRUE(RunOnce());
    ASSERT_TRUE(Asked(Detail(expired[0])));
    const auto stored =
        Rows("SELECT progressStateId FROM CatalogItem WHERE detailUrls LIKE '%" + Detail(expired[0]) + "'");
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(256, std::stoi(stored[0][0]) & 256) << stored[0][0];

    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE(start);
        m_road.reset();
        m_site.ClearRequests();
        MakeRoad();
        ASSERT_TRUE(m_road->Start());
        ASSERT_TRUE(WaitFor(
            [&]
            {
                const Dravnel::Core::Manager* scheduler = m_road->Scheduler();
                return scheduler->GetFinishedRuns() >= 1 && scheduler->GetUnfinishedCount() == 0 &&
                       scheduler->GetFinishedRuns() >= scheduler->GetStartedRuns();
            }));
        EXPECT_TRUE(Asked("/cars"));
        EXPECT_FALSE(Asked(Detail(expired[0])));
    }
}

/// Offers with rows in the index table.
std::set<std::string> IndexedOffers(const wxString& file, const std::string& table)
{
    return Column(Query(file, "SELECT catalogId FROM CatalogItem WHERE EXISTS(SELECT 1 FROM " + table +
                                  " WHERE catalogItemID == catalogId)"));
}

/// Offers stored complete: with their short index row.
std::set<std::string> CompleteOffers(const wxString& file) { return IndexedOffers(file, "ShortCatalogIndex"); }

/// A site with enough offers that every make, model and fuel has some.
class ChosenValuesRoad : public RoadFixture
{
protected:
    DemoSite::Options SiteOptions() const override
    {
        DemoSite::Options options;
        options.seed = 5;
        options.offers = 400;
        options.pageSize = 50;
        return options;
    }
};

TEST_F(ChosenValuesRoad, EveryChosenValueReachesTheCatalogAndOnlyMatchingCarsAreStored)
{
    // The user's "BMW 320, Diesel" from 1 000 to 50 000, as the editor saves it.
    Road& road = MakeRoad(false);
    Dravnel::Core::SearchCriteria* request = road.Request();
    const auto entry = [request](const char* name)
    {
        for (size_t i = 0; i < request->GetParameters().GetCount(); ++i)
            if (request->GetParameters()[i]->GetParameter()->GetName() == name)
                return request->GetParameters()[i];
        return static_cast<Dravnel::Core::SearchCriteriaParameter*>(nullptr);
    };
    const auto choose = [&](const char* name, const char* send)
    {
        Dravnel::Core::SearchCriteriaParameter* parameter = entry(name);
        ASSERT_NE(nullptr, parameter) << name;
        const Dravnel::Core::ParameterValues& values = parameter->GetParameter()->GetValues();
        for (size_t k = 0; k < values.GetCount(); ++k)
            if (values[k]->GetSendValue() == send)
                parameter->SetValue(values[k]);
        ASSERT_EQ(send, parameter->GetValue()->GetSendValue()) << name;
    };
    choose("make", "bmw");
    choose("model", "320");
    choose("fuel", "diesel");
    static_cast<wxVariant&>(*entry("price_from")) = wxString("1000");
    static_cast<wxVariant&>(*entry("price_to")) = wxString("50000");
    ASSERT_TRUE(road.Start());
    ASSERT_TRUE(WaitForRuns(1));

    std::vector<std::string> catalogs;
    for (const std::string& target : Targets())
        if (target.compare(0, 5, "/cars") == 0)
            catalogs.push_back(target);
    ASSERT_FALSE(catalogs.empty());
    EXPECT_EQ("/cars?make=bmw&model=320&price_from=1000&price_to=50000&fuel=diesel", catalogs[0]);

    Dravnel::DemoSite::Filter filter;
    filter.makes = {"bmw"};
    filter.models = {"320"};
    filter.fuels = {"diesel"};
    filter.priceFrom = 1000;
    filter.priceTo = 50000;
    std::set<std::string> expected;
    for (size_t number : m_site.Generator().Find(filter))
        expected.insert(m_site.Address() + Detail(number));
    ASSERT_FALSE(expected.empty());
    const auto offers = Rows("SELECT detailUrls FROM CatalogItem");
    EXPECT_EQ(expected, Column(offers));
    for (const auto& row : offers)
    {
        const auto offer = m_site.Generator().Get(std::stoul(row[0].substr(row[0].rfind('/') + 1)));
        EXPECT_EQ("BMW 320 Diesel", offer.make + " " + offer.model + " " + offer.fuel) << row[0];
    }
}

TEST_F(RoadFixture, KilledAtRandomMomentsLeavesNoHalfStoredOffer)
{
    std::mt19937 random(20261216);
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir folder;
        Poco::Pipe output;
        Poco::ProcessHandle child = Poco::Process::launch(
            DRAVNEL_ROAD_CHILD, {m_site.Address(), folder.Path().utf8_string(), "1"}, nullptr, &output, nullptr);
        Poco::PipeInputStream lines(output);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        ASSERT_EQ("started", line);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
        const wxString file = folder.File("dravnel.db");
        const std::set<std::string> stored = CompleteOffers(file);
        Poco::Process::kill(child);
        child.wait();

        Dravnel::Core::DataBaseProvider database(file);
        ASSERT_TRUE(database.Create(folder.Path()));
        ASSERT_TRUE(database.DeleteUnLinkedCatalogAndIndexes(nullptr));
        const std::set<std::string> kept = Column(Query(file, "SELECT catalogId FROM CatalogItem"));
        for (const std::string& id : stored)
            EXPECT_EQ(1u, kept.count(id)) << "offer " << id << " was stored before the kill";
        EXPECT_EQ(kept, CompleteOffers(file));
        // The demo offers' parameters all have short index columns: full-index rows, where
        // any, belong to kept offers only.
        for (const std::string& id : IndexedOffers(file, "CatalogIndex"))
            EXPECT_EQ(1u, kept.count(id)) << "full-index rows of removed offer " << id;
        for (const auto& row : Query(file, "SELECT image, images FROM CatalogItem"))
            for (const wxString& path : PhotoFiles(row[0], row[1]))
                EXPECT_TRUE(wxFileName::FileExists(path)) << path;
    }
}

/// Sessions that the site drops after 15 pages: each catalog page with its offers' detail
/// pages and sub-pages outlives one.
class ExpiringSessionRoad : public RoadFixture
{
protected:
    DemoSite::Options SiteOptions() const override
    {
        DemoSite::Options options = RoadFixture::SiteOptions();
        options.sessionPages = 15;
        return options;
    }
};

TEST_F(ExpiringSessionRoad, AnExpiredSessionIsRenewedAndItsPageFetchedAgain)
{
    ASSERT_TRUE(RunOnce());

    // Every offer arrived whole, through several sessions.
    const auto offers = Rows("SELECT detailUrls, progressStateId, fullInfo FROM CatalogItem");
    std::set<std::string> served;
    for (size_t i = 0; i < Offers; ++i)
        served.insert(m_site.Address() + Detail(i));
    EXPECT_EQ(served, Column(offers));
    for (const auto& row : offers)
        EXPECT_EQ("2", row[1]) << row[0];
    const std::vector<std::string> sessions = m_site.Sessions();
    EXPECT_GE(sessions.size(), 3u);
    // A page that met an expired session was asked again once, with the new session.
    std::map<std::string, int> asked;
    for (const LoggedRequest& request : m_site.Requests())
        if (request.target.compare(0, 7, "/offer/") == 0)
            ++asked[request.target];
    int again = 0;
    for (const auto& [target, count] : asked)
    {
        EXPECT_LE(count, 2) << target;
        again += count == 2 ? 1 : 0;
    }
    EXPECT_GE(again, 2);
}

/// Sessions that the site drops after 25 pages and files, and files it refuses with 403
/// when they are asked in a session it dropped. A catalog page of ten offers uses a session
/// 21 times before its phone pictures are asked for: the first session expires at the fifth.
class ExpiredFilesRoad : public RoadFixture
{
protected:
    DemoSite::Options SiteOptions() const override
    {
        DemoSite::Options options = RoadFixture::SiteOptions();
        options.sessionPages = 25;
        options.refuseExpiredFiles = true;
        return options;
    }

    /// The targets asked more than once, among those that start with `prefix`.
    std::set<std::string> AskedAgain(const std::string& prefix) const
    {
        std::map<std::string, int> asked;
        for (const std::string& target : Targets())
            if (target.compare(0, prefix.size(), prefix) == 0)
                ++asked[target];
        std::set<std::string> again;
        for (const auto& [target, count] : asked)
            if (count > 1)
                again.insert(target);
        return again;
    }
};

TEST_F(ExpiredFilesRoad, FilesRefusedInAnExpiredSessionAreAskedAgainInARenewedOne)
{
    // Two photos are refused once besides, as by a site that wants its files asked in a
    // session.
    Fault forbidden;
    forbidden.kind = FaultKind::Forbidden;
    size_t refused = 0;
    for (size_t number = Offers; number-- > 0 && refused < 2;)
        if (m_site.Generator().Get(number).photos > 0)
        {
            m_site.SetFault("/photo/" + std::to_string(number) + "/0.jpg", forbidden);
            ++refused;
        }
    ASSERT_TRUE(RunOnce());

    // Every offer is whole, with its phone number read from its picture and its photo.
    const auto offers = Rows("SELECT detailUrls, progressStateId, phone, images FROM CatalogItem");
    ASSERT_EQ(Offers, offers.size());
    for (const auto& row : offers)
    {
        SCOPED_TRACE(row[0]);
        const Dravnel::DemoSite::Offer offer = m_site.Generator().Get(std::stoul(row[0].substr(row[0].rfind('/') + 1)));
        EXPECT_EQ("2", row[1]);
        wxString phone = wxString::FromUTF8(offer.phone);
        Dravnel::Core::CatalogItem::ClearPhone(phone);
        EXPECT_EQ(phone.utf8_string(), row[2]);
        EXPECT_EQ(offer.photos > 0 ? 1u : 0u, PhotoCount(row[3]));
    }
    // Files were refused, and asked again once the session was renewed.
    EXPECT_GE(AskedAgain("/phone/").size(), 1u);
    EXPECT_EQ(2u, AskedAgain("/photo/").size());
    EXPECT_TRUE(m_log.Contains("as in an expired session", wxLOG_Warning));
}

// A phone picture or a first photo that cannot be fetched leaves its offer waiting for it,
// never stored complete without its phone number or photo; the next start completes it.
TEST_F(RoadFixture, AnOfferWhosePictureOrDetailPageCouldNotBeFetchedIsCompletedAtTheNextStart)
{
    const Dravnel::DemoSite::OfferGenerator& offers = m_site.Generator();
    size_t withPhone = Offers - 1;
    size_t withPhoto = Offers - 2;
    while (offers.Get(withPhoto).photos == 0)
        --withPhoto;
    Fault refused;
    refused.kind = FaultKind::ServerError;
    refused.count = 0;
    size_t withDetail = withPhoto - 1;
    while (withDetail == withPhone)
        --withDetail;
    const std::string phone = "/phone/" + std::to_string(withPhone) + ".png";
    const std::string photo = "/photo/" + std::to_string(withPhoto) + "/0.jpg";
    m_site.SetFault(phone, refused);
    m_site.SetFault(photo, refused);
    m_site.SetFault(Detail(withDetail), refused);
    ASSERT_TRUE(RunOnce());
    const std::string stored = "SELECT progressStateId, phone, images FROM CatalogItem WHERE detailUrls='";
    const auto rowOf = [&](size_t number)
    {
        const auto rows = Rows(stored + m_site.Address() + Detail(number) + "'");
        return rows.size() == 1 ? rows[0] : std::vector<std::string>();
    };
    // The offer without its phone picture is stored from its page, waiting for the picture
    // (128); the one without its first photo waits for the photo; each at its first start.
    const int once = 1 << Dravnel::Core::CatalogItem::REFUSED_FILE_STARTS_SHIFT;
    ASSERT_EQ(3u, rowOf(withPhone).size());
    EXPECT_EQ(std::to_string(2 | 128 | once), rowOf(withPhone)[0]);
    EXPECT_EQ("", rowOf(withPhone)[1]);
    ASSERT_EQ(3u, rowOf(withPhoto).size());
    EXPECT_EQ(std::to_string(18 | once), rowOf(withPhoto)[0]);
    EXPECT_EQ(0u, PhotoCount(rowOf(withPhoto)[2]));
    // The one whose detail page the site did not answer is marked for reading again.
    ASSERT_EQ(3u, rowOf(withDetail).size());
    EXPECT_EQ("17", rowOf(withDetail)[0]);

    // The site answers again; the program starts anew.
    m_site.ClearFaults();
    m_site.ClearRequests();
    m_road.reset();
    MakeRoad();
    const uint64_t resumed = m_road->Scheduler()->GetUnfinishedCount();
    EXPECT_EQ(3u, resumed);
    ASSERT_TRUE(m_road->Start());
    ASSERT_TRUE(WaitForRuns(1 + resumed));
    ASSERT_TRUE(WaitFor([&] { return m_road->Scheduler()->GetUnfinishedCount() == 0; }));
    // The phone picture is asked alone, the photo too; the page that failed is read.
    EXPECT_TRUE(Asked(phone));
    EXPECT_FALSE(Asked(Detail(withPhone)));
    EXPECT_TRUE(Asked(photo));
    EXPECT_FALSE(Asked(Detail(withPhoto)));
    EXPECT_TRUE(Asked(Detail(withDetail)));
    wxString number = wxString::FromUTF8(offers.Get(withPhone).phone);
    Dravnel::Core::CatalogItem::ClearPhone(number);
    EXPECT_EQ("2", rowOf(withPhone)[0]);
    EXPECT_EQ(number.utf8_string(), rowOf(withPhone)[1]);
    EXPECT_EQ("2", rowOf(withPhoto)[0]);
    EXPECT_EQ(1u, PhotoCount(rowOf(withPhoto)[2]));
    EXPECT_EQ("2", rowOf(withDetail)[0]);
}

/// What a start asked of the site, by kind.
struct StartRequests
{
    size_t startPages = 0;
    size_t catalogPages = 0;
    size_t detailPages = 0;
    size_t phones = 0;
    size_t photos = 0;

    explicit StartRequests(const std::vector<std::string>& targets)
    {
        for (const std::string& target : targets)
            if (target == "/" || target.compare(0, 8, "/welcome") == 0)
                ++startPages;
            else if (target.compare(0, 5, "/cars") == 0)
                ++catalogPages;
            else if (target.compare(0, 7, "/offer/") == 0)
                ++detailPages;
            else if (target.compare(0, 7, "/phone/") == 0)
                ++phones;
            else if (target.compare(0, 7, "/photo/") == 0)
                ++photos;
    }
};

/// One catalog page of offers, for the tests that start the program several times.
class OnePageRoad : public RoadFixture
{
protected:
    static constexpr size_t PageOffers = 10;

    DemoSite::Options SiteOptions() const override
    {
        DemoSite::Options options = RoadFixture::SiteOptions();
        options.offers = PageOffers;
        options.pageSize = PageOffers;
        return options;
    }
};

// A site that refuses phone pictures, photos or both for good: every offer's detail is
// stored at the first start, with an empty phone where its picture was refused; the next two
// starts ask only the refused files again (with the start page of their session); then they
// are given up, and a start asks nothing of them.
TEST_F(OnePageRoad, FilesRefusedForGoodAreAskedAgainAloneUpToTheBoundThenGivenUp)
{
    struct Case
    {
        const char* name;
        bool phones;
        bool photos;
    };
    const Case cases[] = {{"phone pictures", true, false}, {"photos", false, true}, {"both", true, true}};
    const Dravnel::DemoSite::OfferGenerator& generator = m_site.Generator();
    size_t withPhotos = 0;
    for (size_t i = 0; i < PageOffers; ++i)
        withPhotos += generator.Get(i).photos > 0 ? 1 : 0;
    const int shift = Dravnel::Core::CatalogItem::REFUSED_FILE_STARTS_SHIFT;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_site.ClearFaults();
        if (c.phones)
            FaultEveryTime(FaultKind::Forbidden, {"/phone/"});
        if (c.photos)
            FaultEveryTime(FaultKind::Forbidden, {"/photo/"});
        const size_t waiting = c.phones ? PageOffers : withPhotos;
        TempDir folder;
        const std::string stored = "SELECT detailUrls, progressStateId, phone, images, fullInfo, shortAddress, "
                                   "bigImagesUrls FROM CatalogItem";
        for (unsigned start = 1; start <= Dravnel::Core::RefusedFiles::MaxStarts + 1; ++start)
        {
            SCOPED_TRACE("start " + std::to_string(start));
            m_site.ClearRequests();
            m_road.reset();
            Road::Options options;
            options.address = m_site.Address();
            options.folder = folder.Path();
            m_road = std::make_unique<Road>(options);
            std::string error;
            ASSERT_TRUE(m_road->Prepare(error)) << error;
            const uint64_t resumed = m_road->Scheduler()->GetUnfinishedCount();
            EXPECT_EQ(start == 1 || start > Dravnel::Core::RefusedFiles::MaxStarts ? 0u : waiting, resumed);
            ASSERT_TRUE(m_road->Start());
            ASSERT_TRUE(WaitForRuns(1 + resumed));
            ASSERT_TRUE(WaitFor([&] { return m_road->Scheduler()->GetUnfinishedCount() == 0; }));
            ASSERT_TRUE(WaitFor(
                [&] { return m_road->Scheduler()->GetFinishedRuns() >= m_road->Scheduler()->GetStartedRuns(); }));
            const StartRequests asked(Targets());
            std::cout << "[ road ] " << c.name << ", start " << start << ": " << Targets().size()
                      << " requests: " << asked.startPages << " start pages, " << asked.catalogPages
                      << " catalog pages, " << asked.detailPages << " detail pages, " << asked.phones
                      << " phone pictures, " << asked.photos << " photos; " << resumed << " offers resumed"
                      << std::endl;
            if (start > 1)
            {
                // Only the refused files again, each asked twice (the second time in a
                // renewed session), and the first catalog page of the walk.
                EXPECT_EQ(0u, asked.detailPages);
                EXPECT_EQ(1u, asked.catalogPages);
                const bool asking = start <= Dravnel::Core::RefusedFiles::MaxStarts;
                EXPECT_EQ(asking && c.phones ? 2 * PageOffers : 0u, asked.phones);
                EXPECT_EQ(asking && c.photos ? 2 * withPhotos : 0u, asked.photos);
            }

            // Every offer is stored from its detail page; a refused phone is empty.
            const auto offers = Rows(stored);
            ASSERT_EQ(PageOffers, offers.size());
            const unsigned counted = std::min(start, Dravnel::Core::RefusedFiles::MaxStarts);
            const bool givenUp = start >= Dravnel::Core::RefusedFiles::MaxStarts;
            for (const auto& row : offers)
            {
                SCOPED_TRACE(row[0]);
                const Dravnel::DemoSite::Offer offer = generator.Get(std::stoul(row[0].substr(row[0].rfind('/') + 1)));
                EXPECT_TRUE(std::any_of(offer.description.begin(), offer.description.end(),
                                        [&](const std::string& section)
                                        { return row[4].find(section) != std::string::npos; }));
                EXPECT_EQ(offer.city + ", " + offer.street, row[5]);
                wxString phone = wxString::FromUTF8(offer.phone);
                Dravnel::Core::CatalogItem::ClearPhone(phone);
                EXPECT_EQ(c.phones ? std::string() : phone.utf8_string(), row[2]);
                EXPECT_EQ(c.photos || offer.photos == 0 ? 0u : 1u, PhotoCount(row[3]));
                int progress = 2;
                if (!givenUp && c.phones)
                    progress |= 128;
                if (!givenUp && c.photos && offer.photos > 0)
                    progress |= 16;
                if (progress != 2)
                    progress |= static_cast<int>(counted) << shift;
                EXPECT_EQ(std::to_string(progress), row[1]);
                // A photo given up keeps every address, the first one's too, for the user.
                if (givenUp && c.photos && offer.photos > 0)
                {
                    EXPECT_EQ(0u, row[6].find(m_site.Address() + "/photo/" + std::to_string(offer.number) + "/0.jpg"))
                        << row[6];
                }
            }
            EXPECT_EQ(start == Dravnel::Core::RefusedFiles::MaxStarts, m_log.Contains("gives up", wxLOG_Warning));
            m_log.Clear();
        }
    }
}

/// Photo links written absolute, relative to the page and from the site's root, in turn.
class RelativePhotoRoad : public RoadFixture
{
protected:
    DemoSite::Options SiteOptions() const override
    {
        DemoSite::Options options = RoadFixture::SiteOptions();
        options.relativePhotos = true;
        return options;
    }
};

TEST_F(RelativePhotoRoad, RelativePhotoAddressesAreResolvedAgainstTheirPage)
{
    ASSERT_TRUE(RunOnce());

    const auto offers = Rows("SELECT detailUrls, images, bigImagesUrls FROM CatalogItem");
    ASSERT_EQ(Offers, offers.size());
    std::set<std::string> forms;
    for (const auto& row : offers)
    {
        SCOPED_TRACE(row[0]);
        const Dravnel::DemoSite::Offer offer = m_site.Generator().Get(std::stoul(row[0].substr(row[0].rfind('/') + 1)));
        if (offer.photos == 0)
            continue;
        forms.insert(Dravnel::DemoSite::Pages::PhotoLink(offer, 0, m_site.PageStyle(), true).substr(0, 3));
        // The first photo came, and the others' addresses are kept absolute for later.
        CheckPhotos(row[1]);
        std::string expected;
        for (int k = 1; k < offer.photos; ++k)
            expected += (k > 1 ? ";" : "") + m_site.Address() + "/photo/" + std::to_string(offer.number) + "/" +
                        std::to_string(k) + ".jpg";
        EXPECT_EQ(expected, row[2]);
    }
    EXPECT_EQ(3u, forms.size());
}

/// Two search requests on the page, the first taking only the BMWs, the second every offer,
/// as the user's "BMW" and "Cars".
class OverlappingRequestsRoad : public RoadFixture
{
protected:
    Road& MakeRoadOf(const std::vector<std::map<std::string, std::string>>& filters)
    {
        Road::Options options;
        options.address = m_site.Address();
        options.folder = m_dir.Path();
        options.filters = filters;
        m_road.reset();
        m_road = std::make_unique<Road>(options);
        std::string error;
        EXPECT_TRUE(m_road->Prepare(error)) << error;
        return *m_road;
    }

    /// Lets every enabled request run once more: the clock moves past the refresh period.
    void RunAgain(uint64_t runs)
    {
        const int64_t period = std::max<int64_t>(SearchCriteriaExecuteItem::GetRefreshPeriod(0),
                                                 m_road->Page()->GetWebSite()->GetMinimumRefreshTime());
        m_moved += period + 1;
        EngineClock::SetFixedTime(m_start + m_moved);
        ASSERT_TRUE(WaitForRuns(m_road->Scheduler()->GetFinishedRuns() + runs));
    }

    /// Puts new offers on top, the newest of them a BMW with two other offers below it.
    void AddOffersUnderABmw()
    {
        const auto& offers = m_site.Generator();
        const size_t count = offers.Count();
        size_t added = 1;
        for (;; ++added)
        {
            int others = 0;
            for (size_t i = count; i + 1 < count + added; ++i)
                others += offers.Get(i).make != "BMW" ? 1 : 0;
            if (offers.Get(count + added - 1).make == "BMW" && others >= 2)
                break;
        }
        m_site.AddOffers(added);
    }

    /// Each offer the site shows, stored once.
    void ExpectEveryOfferOnce()
    {
        std::multiset<std::string> stored;
        for (const auto& row : Rows("SELECT detailUrls FROM CatalogItem"))
            stored.insert(row[0]);
        std::multiset<std::string> served;
        for (size_t i = 0; i < m_site.OfferCount(); ++i)
            served.insert(m_site.Address() + Detail(i));
        EXPECT_EQ(served, stored);
    }

    const std::vector<std::map<std::string, std::string>> m_bmwAndAll{{{"make", "bmw"}}, {}};
    int64_t m_moved = 0;
};

TEST_F(OverlappingRequestsRoad, ARequestPassesOffersThatOnlyAnotherRequestStored)
{
    Road& road = MakeRoadOf(m_bmwAndAll);
    SearchCriteria* all = road.Requests()[1];
    ASSERT_TRUE(road.Start());
    ASSERT_TRUE(WaitForRuns(2));
    ExpectEveryOfferOnce();

    // The BMW request alone meets the new offers first and stores the BMWs on top; the
    // other request then finds a BMW it never saw on top, and must not stop there.
    all->SetEnabled(false);
    road.Engine()->UpdatePriorities();
    AddOffersUnderABmw();
    RunAgain(1);
    all->SetEnabled(true);
    road.Engine()->UpdatePriorities();
    RunAgain(2);
    ExpectEveryOfferOnce();

    // The same across a restart of the program: the BMW request runs alone, the program
    // ends, and at the next start the other request still passes the BMWs.
    road.Stop();
    AddOffersUnderABmw();
    MakeRoadOf({m_bmwAndAll[0]});
    ASSERT_TRUE(m_road->Start());
    RunAgain(1);
    MakeRoadOf(m_bmwAndAll);
    ASSERT_TRUE(m_road->Start());
    RunAgain(2);
    ExpectEveryOfferOnce();

    // With nothing new, a run of the wide request reads the first catalog page only.
    m_site.ClearRequests();
    RunAgain(2);
    std::vector<std::string> catalogs;
    for (const std::string& target : Targets())
        if (target.compare(0, 5, "/cars") == 0 && target.find("make=") == std::string::npos)
            catalogs.push_back(target);
    EXPECT_EQ(std::vector<std::string>{"/cars"}, catalogs);
}

// A walk killed half-way leaves the offers of its first page stored above a gap that only
// the walk marks tell the next walk to go on to. Marks that went missing, or the marks file
// of another database put in their place, must not make the next walk stop at the first
// known offer.
TEST_F(RoadFixture, AWalkKilledHalfWayGoesOnWhenItsMarksWentMissingOrAreAnotherDatabases)
{
    const auto wholeWalk = [&](const wxString& into)
    {
        Road::Options options;
        options.address = m_site.Address();
        options.folder = into;
        // Photos play no part in where a walk ends.
        options.photos = false;
        m_road = std::make_unique<Road>(options);
        std::string error;
        ASSERT_TRUE(m_road->Prepare(error)) << error;
        // The offers the killed walk left without their detail page are completed beside
        // the walk, each in a run of its own.
        const uint64_t resumed = m_road->Scheduler()->GetUnfinishedCount();
        ASSERT_TRUE(m_road->Start());
        ASSERT_TRUE(WaitForRuns(1 + resumed));
        m_road.reset();
    };
    TempDir folder;
    ASSERT_NO_FATAL_FAILURE(wholeWalk(folder.Path()));
    ASSERT_TRUE(wxFileName::FileExists(folder.File("dravnel.walks")));

    // Two pages of new offers; the walk over them is killed while it waits for the second,
    // the first page's offers stored.
    m_site.AddOffers(2 * PageSize);
    const std::string stored = "SELECT detailUrls FROM CatalogItem";
    const size_t before = Query(folder.File("dravnel.db"), stored).size();
    m_site.SetFault("/cars?page=2", Fault::Held(30000));
    ASSERT_TRUE(KillRoadChildWhen(
        folder, false,
        [&] { return Asked("/cars?page=2") && Query(folder.File("dravnel.db"), stored).size() == before + PageSize; }));
    m_site.ClearFaults();
    // Another database, of a whole walk over the site as it is now.
    TempDir other;
    ASSERT_NO_FATAL_FAILURE(wholeWalk(other.Path()));

    struct Case
    {
        const char* what;
        bool swapped;
    };
    for (const Case& c : {Case{"the marks file deleted", false}, Case{"another database's marks file", true}})
    {
        SCOPED_TRACE(c.what);
        TempDir copy;
        // The database as the kill left it: its file and its write-ahead log.
        for (const char* name : {"dravnel.db", "dravnel.db-wal"})
        {
            const bool there = wxFileName::FileExists(folder.File(name));
            ASSERT_TRUE(!there || wxCopyFile(folder.File(name), copy.File(name))) << name;
        }
        if (c.swapped)
        {
            ASSERT_TRUE(wxCopyFile(other.File("dravnel.walks"), copy.File("dravnel.walks")));
        }

        // The next walk passes the offers the killed walk stored and takes those below them.
        ASSERT_NO_FATAL_FAILURE(wholeWalk(copy.Path()));
        std::map<std::string, int> kept;
        for (const auto& row : Query(copy.File("dravnel.db"), stored))
            ++kept[row[0]];
        for (size_t i = 0; i < m_site.OfferCount(); ++i)
            EXPECT_EQ(1, kept[m_site.Address() + Detail(i)]) << "offer " << i;
        EXPECT_EQ(m_site.OfferCount(), kept.size());
    }
}

TEST_F(RoadFixture, KilledWhileThePhotosDownloadTheOffersGetThemAtTheNextStart)
{
    // Photos that never come: the road in its own process is killed while it waits for the
    // first page's photos, after the offers' detail data was stored.
    m_site.SetFault("/photo/", Fault::Held(30000));
    TempDir folder;
    ASSERT_TRUE(KillRoadChildWhen(folder, true, [&] { return Asked("/photo/"); }));
    m_site.ClearFaults();
    const std::string stored = "SELECT detailUrls, images, bigImagesUrls, progressStateId FROM CatalogItem";
    ASSERT_EQ(PageSize, Query(folder.File("dravnel.db"), stored).size());

    // The next start completes them: each offer of the first page gets its first photo, and
    // keeps the addresses of the others for the user.
    Road::Options options;
    options.address = m_site.Address();
    options.folder = folder.Path();
    m_road = std::make_unique<Road>(options);
    std::string error;
    ASSERT_TRUE(m_road->Prepare(error)) << error;
    EXPECT_GE(m_road->Scheduler()->GetUnfinishedCount(), 1u);
    ASSERT_TRUE(m_road->Start());
    ASSERT_TRUE(WaitFor([&] { return m_road->Scheduler()->GetUnfinishedCount() == 0; }));
    // The last offer leaves the unfinished queue a moment before its run is counted as
    // started, so the runs' counts alone can look settled while it is still being fetched:
    // wait for the store to hold every offer complete as well.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            if (m_road->Scheduler()->GetFinishedRuns() < m_road->Scheduler()->GetStartedRuns() ||
                m_road->Scheduler()->GetFinishedRuns() < 1)
                return false;
            const auto rows = Query(folder.File("dravnel.db"), stored);
            return rows.size() == Offers &&
                   std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row[3] == "2"; });
        }));
    const auto offers = Query(folder.File("dravnel.db"), stored);
    ASSERT_EQ(Offers, offers.size());
    for (const auto& row : offers)
    {
        SCOPED_TRACE(row[0]);
        const Dravnel::DemoSite::Offer offer = m_site.Generator().Get(std::stoul(row[0].substr(row[0].rfind('/') + 1)));
        EXPECT_EQ("2", row[3]);
        if (offer.photos == 0)
            continue;
        CheckPhotos(row[1]);
        EXPECT_EQ(1u, PhotoCount(row[1])) << row[1];
        std::string others;
        for (int k = 1; k < offer.photos; ++k)
            others += (k > 1 ? ";" : "") + m_site.Address() + "/photo/" + std::to_string(offer.number) + "/" +
                      std::to_string(k) + ".jpg";
        EXPECT_EQ(others, row[2]);
    }
}

/// Photo links absolute on a host of their own, relative to the page and from the site's
/// root, in turn.
class PhotoHostRoad : public RoadFixture
{
protected:
    DemoSite::Options SiteOptions() const override
    {
        DemoSite::Options options = RoadFixture::SiteOptions();
        options.relativePhotos = true;
        options.photoHost = true;
        return options;
    }
};

TEST_F(PhotoHostRoad, PhotosWhoseStoredAddressesMovedComeFromTheDetailPageReadAgain)
{
    // The road in its own process is killed while it waits for the first page's photos;
    // then the site moves its photos to another port: the photo addresses stored with the
    // offers, those on the photo host, no longer answer.
    m_site.SetFault("/photo/", Fault::Held(30000));
    TempDir folder;
    ASSERT_TRUE(KillRoadChildWhen(folder, true, [&] { return Asked("/photo/"); }));
    m_site.ClearFaults();
    const std::string before = m_site.PhotoAddress();
    std::string error;
    ASSERT_TRUE(m_site.MovePhotoHost(error)) << error;
    // The first page's offers: some wait for a first photo on the moved host, others for a
    // first photo that still answers but have other photos there.
    size_t firstMoved = 0;
    size_t othersMoved = 0;
    for (size_t number = Offers - PageSize; number < Offers; ++number)
    {
        const Dravnel::DemoSite::Offer offer = m_site.Generator().Get(number);
        const auto onHost = [&](int k)
        { return Dravnel::DemoSite::Pages::PhotoLink(offer, k, m_site.PageStyle(), true).compare(0, 4, "http") == 0; };
        if (offer.photos > 0 && onHost(0))
            ++firstMoved;
        else
            for (int k = 1; k < offer.photos; ++k)
                if (onHost(k))
                {
                    ++othersMoved;
                    break;
                }
    }
    ASSERT_GT(firstMoved, 0u);
    ASSERT_GT(othersMoved, 0u);

    // The next start resumes them: a first photo that fails at its old address has the
    // offer's detail page read again, and its photos come from where they are now.
    Road::Options options;
    options.address = m_site.Address();
    options.folder = folder.Path();
    m_road = std::make_unique<Road>(options);
    ASSERT_TRUE(m_road->Prepare(error)) << error;
    const uint64_t resumed = m_road->Scheduler()->GetUnfinishedCount();
    ASSERT_GE(resumed, 1u);
    ASSERT_TRUE(m_road->Start());
    ASSERT_TRUE(WaitForRuns(1 + resumed));
    ASSERT_TRUE(WaitFor([&] { return m_road->Scheduler()->GetUnfinishedCount() == 0; }));

    // The user opens every offer's photos: those whose stored addresses moved come from the
    // detail page read again too.
    for (const auto& row : Rows("SELECT catalogId FROM CatalogItem WHERE progressStateId = 2 AND bigImagesUrls != ''"))
    {
        std::unique_ptr<Dravnel::Core::CatalogItem> offer = m_road->Database().GetCatalogItemById(std::stoul(row[0]));
        ASSERT_TRUE(offer);
        const uint64_t finished = m_road->Scheduler()->GetFinishedRuns();
        ASSERT_TRUE(WaitFor([&] { return m_road->Engine()->Process(offer.get()); }));
        ASSERT_TRUE(WaitForRuns(finished + 1));
    }

    const auto offers = Rows("SELECT detailUrls, images, progressStateId FROM CatalogItem");
    ASSERT_EQ(Offers, offers.size());
    for (const auto& row : offers)
    {
        SCOPED_TRACE(row[0]);
        const Dravnel::DemoSite::Offer offer = m_site.Generator().Get(std::stoul(row[0].substr(row[0].rfind('/') + 1)));
        EXPECT_EQ(offer.photos >= 2 ? "4" : "2", row[2]);
        if (offer.photos == 0)
            continue;
        CheckPhotos(row[1]);
        EXPECT_EQ(static_cast<size_t>(offer.photos), PhotoCount(row[1])) << row[1];
    }
    EXPECT_NE(before, m_site.PhotoAddress());
}

// The user opens the photos of a stored offer, whose first photo the search run fetched, while
// the site answers no request for its photos or its pages (a new session still opens): the
// refresh asked the photos and then the page again, and marked the offer as a failed download,
// which the list and the detail show with a crossed picture instead of the photo on disk.
TEST_F(RoadFixture, RegressionAStoredOfferRefreshedWhileItsSiteDoesNotAnswerKeepsWhatItShows)
{
    ASSERT_TRUE(RunOnce());
    Road& road = *m_road;
    size_t number = 0;
    while (m_site.Generator().Get(number).photos != 5)
        ASSERT_LT(++number, Offers);
    const std::string where = "detailUrls='" + m_site.Address() + Detail(number) + "'";
    const auto before = Rows("SELECT catalogId, images, progressStateId FROM CatalogItem WHERE " + where);
    ASSERT_EQ(1u, before.size());
    ASSERT_EQ(0, std::stoi(before[0][2]) & 0x30) << before[0][2];
    std::unique_ptr<Dravnel::Core::CatalogItem> offer = road.Database().GetCatalogItemById(std::stoul(before[0][0]));
    ASSERT_TRUE(offer);

    Fault drop;
    drop.kind = FaultKind::Drop;
    drop.count = 0;
    m_site.SetFault("/photo/", drop);
    m_site.SetFault("/offer/", drop);
    m_site.ClearRequests();
    const size_t updates = road.Batches().UpdatedProgress().size();
    const uint64_t finished = road.Scheduler()->GetFinishedRuns();
    ASSERT_TRUE(road.Engine()->Process(offer.get()));
    ASSERT_TRUE(WaitForRuns(finished + 1));
    ASSERT_TRUE(Asked("/photo/" + std::to_string(number) + "/"));
    ASSERT_TRUE(Asked(Detail(number)));

    // What the screen was told of the offer, and what is stored, is no failed download.
    const std::vector<int> progress = road.Batches().UpdatedProgress();
    for (size_t i = updates; i < progress.size(); ++i)
        EXPECT_EQ(0, progress[i] & 0x30) << "update " << i << ": progress " << progress[i];
    const auto after = Rows("SELECT images, progressStateId FROM CatalogItem WHERE " + where);
    ASSERT_EQ(1u, after.size());
    EXPECT_EQ(0, std::stoi(after[0][1]) & 0x30) << after[0][1];
    EXPECT_EQ(before[0][1], after[0][0]);
    CheckPhotos(after[0][0]);
}

TEST_F(RoadFixture, OpeningAnOffersPhotosFetchesTheOthersInTheirThreeSizes)
{
    ASSERT_TRUE(RunOnce());
    Road& road = *m_road;

    // An offer with five photos, as the offer screen hands it to the engine when the user
    // opens its photos: the search run fetched the first, the others now come.
    size_t number = 0;
    while (m_site.Generator().Get(number).photos != 5)
        ASSERT_LT(++number, Offers);
    const auto row =
        Rows("SELECT catalogId FROM CatalogItem WHERE detailUrls='" + m_site.Address() + Detail(number) + "'");
    ASSERT_EQ(1u, row.size());
    std::unique_ptr<Dravnel::Core::CatalogItem> offer = road.Database().GetCatalogItemById(std::stoul(row[0][0]));
    ASSERT_TRUE(offer);
    m_site.ClearRequests();
    const uint64_t finished = road.Scheduler()->GetFinishedRuns();
    ASSERT_TRUE(road.Engine()->Process(offer.get()));
    ASSERT_TRUE(WaitForRuns(finished + 1));

    // The refresh opens a session of its own first.
    std::set<std::string> photos;
    for (const std::string& target : Targets())
        if (target != "/")
            photos.insert(target);
    EXPECT_EQ((std::set<std::string>{
                  "/photo/" + std::to_string(number) + "/1.jpg", "/photo/" + std::to_string(number) + "/2.jpg",
                  "/photo/" + std::to_string(number) + "/3.jpg", "/photo/" + std::to_string(number) + "/4.jpg"}),
              photos);
    const auto stored = Rows("SELECT images, progressStateId FROM CatalogItem WHERE catalogId=" + row[0][0]);
    ASSERT_EQ(1u, stored.size());
    CheckPhotos(stored[0][0]);
    EXPECT_EQ(5u, PhotoCount(stored[0][0])) << stored[0][0];
    // Every photo is there: opening them again asks for nothing.
    EXPECT_EQ("4", stored[0][1]);
}

} // namespace
