// The search-request tree under load: 20 sites x 30 pages x 50 requests, every row expanded,
// while 50 worker threads count new offers on their requests and raise found-offer batches
// (half of them for requests under the active node) and single-offer updates. Prints:
// - the time of one refresh tick (the parked offers merged into the offer list, then the
//   counts of every visible row), next to a baseline measured in the same run: the same
//   merge (MoveCache on a plain offer list of the same size) and the same counter queries
//   without the tree, for comparison with earlier rounds; and a baseline outside the program's
//   code, which a slow merge of the list cannot slow too: the same ids merged into a sorted
//   vector, with the same counter queries. Goal: within 3x of the latter;
// - the worst lateness of a 10 ms timer on the main thread while the workers add, ticks
//   included. Goal: under 50 ms;
// - the peak of the hand-over list and of the offer list's pending cache, both emptied every
//   tick;
// - the offer rows the list draws between two ticks, with its top rows shown for the first half
//   of the run and scrolled to its middle for the second (a user reading it while offers
//   arrive), next to the rows the toolkit asks it to repaint, each of which the list drew before
//   it kept a picture of its rows. Goal: rows merged out of view draw none.
// The run lasts 600 s by default; the first argument shortens it (seconds). The list starts
// with 2000 rows, or DRAVNEL_BENCH_LISTED rows. Earlier rounds' figures are printed for
// comparison. A second argument "informer" or "informer-seen" registers the pop-up notifier and
// mails the digest to a local SMTP server (FilterTreeInformerRun.h).
// Shows a window: run it under xvfb-run. Log lines go to the standard error stream, as the
// program's do, and into dravnel.log in the run's folder.

#include "BenchViewsHost.h"
#include "FilterTreeInformerRun.h"
#include "QuietModelHost.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "core/model/ServiceInstallation.h"
#include "core/model/StorageData.h"
#include "data/AppLog.h"
#include "data/ArrayCatalogs.h"
#include "data/ArraySizeT.h"
#include "data/ArraySortedSizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemInformation.h"
#include "data/CatalogItems.h"
#include "data/CatalogItemsInformation.h"
#include "data/CounterHash.h"
#include "data/Inform.h"
#include "data/Priority.h"
#include "data/SearchCriteria.h"
#include "data/StandardPaths.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "ui/controls/MessageListBox.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesView.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/timer.h>

using namespace Dravnel;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr size_t kSites = 20;
constexpr size_t kPages = 30;
constexpr size_t kRequests = 50;
constexpr int kThreads = 50;
constexpr size_t kOffersPerBatch = 3;
/// Rows already listed on the active page when the run starts, unless DRAVNEL_BENCH_LISTED
/// says how many (450000 gives the list of a 600 s run at once).
size_t Listed()
{
    const char* listed = std::getenv("DRAVNEL_BENCH_LISTED");
    return listed ? std::strtoull(listed, nullptr, 10) : 2000;
}

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

/// The machine's load over the last minute; -1 when unknown.
double LoadAverage()
{
    double load = -1;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

Core::CatalogItem* Offer(size_t id);

/// The counter queries of every visible row of the tree: each site, page and request.
uint64_t CountEveryNode(Core::ModelApp& model)
{
    Core::CounterHash* counters = Core::CounterHash::GetInstance();
    uint64_t sum = 0;
    for (Core::WebSite* site : model.GetStorageData()->GetSites())
    {
        sum += counters->GetMessageCount(site).second;
        for (Core::WebPage* page : site->GetWebPages())
        {
            sum += counters->GetMessageCount(page).second;
            for (Core::SearchCriteria* criteria : page->GetCriterias())
                sum += counters->GetMessageCount(criteria).second;
        }
    }
    return sum;
}

/// The tick's work without the tree: the same number of parked offers merged into a plain
/// offer list of the same size, and the counter queries of every visible row.
double Baseline(Core::ModelApp& model, size_t listSize, size_t merged)
{
    Core::CatalogItems plain;
    std::vector<Core::CatalogItem*> listed;
    for (size_t i = 0; i < listSize; ++i)
        listed.push_back(Offer(800000000 + i));
    plain.AddSorted(listed);
    for (size_t i = 0; i < merged; ++i)
        plain.AddToCache(Offer(700000000 + i));
    const auto begin = Clock::now();
    plain.MoveCache();
    const uint64_t sum = CountEveryNode(model);
    const double ms = Ms(Clock::now() - begin);
    return sum > 0 ? ms : -1;
}

/// The same tick's work outside the project's code: the merged offers' ids inserted into a
/// sorted vector of the listed ids (the new ids sorted, appended and merged in place), and the
/// same counter queries. A slow merge of the list shows against it, where the baseline of the
/// program's own merge slows with it.
double VectorBaseline(Core::ModelApp& model, size_t listSize, size_t merged)
{
    std::vector<size_t> ids(listSize);
    for (size_t i = 0; i < listSize; ++i)
        ids[i] = 800000000 + i;
    std::vector<size_t> arriving(merged);
    for (size_t i = 0; i < merged; ++i)
        arriving[i] = 700000000 + merged - i;
    ids.reserve(listSize + merged);
    const auto begin = Clock::now();
    std::sort(arriving.begin(), arriving.end());
    const auto middle = ids.insert(ids.end(), arriving.begin(), arriving.end());
    std::inplace_merge(ids.begin(), middle, ids.end());
    const uint64_t sum = ids.front() + CountEveryNode(model);
    const double ms = Ms(Clock::now() - begin);
    return sum > 0 ? ms : -1;
}

/// Counts the offer rows the toolkit asks the list to repaint: the rows of each paint that meet
/// its damaged region. Bound before the list's paint handler, which still runs and draws those
/// of them that its picture does not hold as they look now (GetDrawnRowCount).
class DrawnRows
{
public:
    explicit DrawnRows(UI::Controls::MessageListBox* body) : m_body(body)
    {
        body->Bind(wxEVT_PAINT, &DrawnRows::OnPaint, this);
    }

    UI::Controls::MessageListBox* Body() const { return m_body; }

    size_t rows = 0;
    size_t paints = 0;
    /// The most rows the list showed at once.
    size_t shown = 0;

private:
    void OnPaint(wxPaintEvent& event)
    {
        event.Skip();
        ++paints;
        const size_t begin = m_body->GetVisibleRowsBegin();
        const size_t end = m_body->GetVisibleRowsEnd();
        if (end <= begin)
            return;
        shown = std::max(shown, end - begin);
        // The rows each damaged rectangle meets, as the list's handler draws them.
        std::set<size_t> met;
        for (wxRegionIterator part(m_body->GetUpdateRegion()); part; ++part)
        {
            const wxRect area = part.GetRect();
            const int top = m_body->VirtualHitTest(area.GetTop());
            const int bottom = m_body->VirtualHitTest(area.GetBottom());
            const size_t first = top == wxNOT_FOUND ? end : static_cast<size_t>(top);
            const size_t last = bottom == wxNOT_FOUND ? end - 1 : static_cast<size_t>(bottom);
            for (size_t row = first; row <= last && row < end; ++row)
                met.insert(row);
        }
        rows += met.size();
    }

    UI::Controls::MessageListBox* m_body;
};

/// The tree with its refresh ticks timed; what each tick merged is kept for its baseline.
class TimedTree : public UI::FilterTree
{
public:
    TimedTree(wxWindow* parent, Core::ModelApp& model) : UI::FilterTree(parent, ID_PAGE), m_model(model) {}

    bool ProcessEvent(wxEvent& event) override
    {
        const bool tick = event.GetEventType() == wxEVT_TIMER && event.GetId() == ID_REFRESH_TIMER;
        const size_t reloads = GetReloadCount();
        Core::CatalogItems& items = m_model.GetStorageData()->GetItems();
        const size_t listSize = items.GetCount();
        const size_t handOver = GetHandOver().GetCount();
        const size_t cached = items.GetCacheCount();
        const auto start = Clock::now();
        const bool handled = UI::FilterTree::ProcessEvent(event);
        if (event.GetEventType() == wxEVT_ASYNC_METHOD_CALL ||
            (event.GetEventType() == wxEVT_TIMER && event.GetId() == ID_HAND_OVER_TIMER))
            worstHandOver = std::max(worstHandOver, Ms(Clock::now() - start));
        if (tick && GetReloadCount() != reloads)
        {
            ticks.push_back(Ms(Clock::now() - start));
            peakCache = std::max(peakCache, cached);
            peakHandOver = std::max(peakHandOver, handOver);
            const size_t merged = items.GetCount() > listSize ? items.GetCount() - listSize : 0;
            mergedTotal += merged;
            work.emplace_back(listSize, merged);
            if (drawn)
            {
                (scrolled ? damagedScrolled : damagedAtTop).push_back(drawn->rows - damagedAtLastTick);
                damagedAtLastTick = drawn->rows;
                const size_t rows = drawn->Body()->GetDrawnRowCount();
                (scrolled ? drawnScrolled : drawnAtTop).push_back(rows - drawnAtLastTick);
                drawnAtLastTick = rows;
            }
        }
        return handled;
    }

    std::vector<double> ticks;
    std::vector<double> baselines;
    std::vector<double> vectorBaselines;
    /// The offer list's drawn rows, counted from the first tick on; not owned.
    DrawnRows* drawn = nullptr;
    /// Rows the list drew (and rows the toolkit asked it to repaint) since the tick before, at
    /// each tick: while the list shows its top rows, and once it is scrolled to its middle.
    std::vector<size_t> drawnAtTop;
    std::vector<size_t> drawnScrolled;
    std::vector<size_t> damagedAtTop;
    std::vector<size_t> damagedScrolled;
    bool scrolled = false;
    size_t drawnAtLastTick = 0;
    size_t damagedAtLastTick = 0;
    /// List size and merged offers of each tick.
    std::vector<std::pair<size_t, size_t>> work;
    size_t mergedTotal = 0;
    size_t peakCache = 0;
    size_t peakHandOver = 0;
    /// The longest wake-up (or its continuation) applying handed-over entries between ticks.
    double worstHandOver = 0;

private:
    Core::ModelApp& m_model;
};

Core::CatalogItem* Offer(size_t id)
{
    auto* offer = new Core::CatalogItem();
    offer->SetId(id);
    offer->SetMark("mark");
    offer->SetCurrencyId(801);
    offer->SetDateCreated(wxDateTime::Now());
    return offer;
}

/// What the catalog step does before it raises a batch: the new offers are counted on their
/// request and page, then handed over.
Core::ArrayCatalogs* StoreBatch(Core::SearchCriteria* criteria, std::atomic<size_t>& ids)
{
    auto* offers = new Core::ArrayCatalogs();
    Core::ArraySizeT stored;
    for (size_t i = 0; i < kOffersPerBatch; ++i)
    {
        offers->Add(Offer(ids++));
        stored.Add((*offers)[i]->GetId());
    }
    Core::CounterHash::GetInstance()->AddNewMessages(criteria, stored);
    return offers;
}

Core::ArraySortedSizeT Ids(size_t from, size_t count)
{
    Core::ArraySortedSizeT ids(Core::CompareIds);
    for (size_t i = 0; i < count; ++i)
        ids.Add(from + i);
    return ids;
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    std::unique_ptr<Bench::FilterTreeInformerRun> informerRun = Bench::FilterTreeInformerRun::FromArguments(argc, argv);
    char folder[] = "/tmp/dravnel-tree-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("DRAVNEL_HOME", folder, 1);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    wxInitAllImageHandlers();
    // The program's own log target, with its file in the run's folder: the lines the tree
    // logs cost what they cost in the program (a log window would stop the run).
    std::ofstream logFile(std::string(folder) + "/dravnel.log", std::ios::out | std::ios::trunc);
    auto* log = new Core::AppLog;
    log->AttachFile(&logFile);
    delete wxLog::SetActiveTarget(log);
    Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
    {
        Bench::QuietModelHost host;
        Core::MemoryAccountStore accounts;
        Core::ModelApp model(host, accounts, Core::ServiceInstallation());
        Bench::BenchViewsHost views;
        views.model = &model;
        UI::IOfferViewsHost::Set(&views);
        Core::Inform::GetInstance();

        // The sites, their counters and the requests the workers raise for.
        Core::CounterHash* counters = Core::CounterHash::GetInstance();
        std::vector<Core::SearchCriteria*> activeRequests;
        std::vector<Core::SearchCriteria*> otherRequests;
        size_t nextId = 1;
        for (size_t s = 0; s < kSites; ++s)
        {
            auto* site = new Core::WebSite(wxString::Format("site %zu", s), Core::WebSite::WEB_SITE_CLASSIFIEDS, 0,
                                           false, new Core::Priority(Core::Priority::PRIORITY_TYPE_NONE, 1), nullptr);
            site->SetId(s + 1);
            counters->InitCounts(site);
            for (size_t p = 0; p < kPages; ++p)
            {
                auto* page = new Core::WebPage(wxString::Format("page %zu", p), site);
                page->SetId((s + 1) * 1000 + p);
                site->GetWebPages().Add(page);
                site->GetWebPageIds().Add(page->GetId());
                counters->InitCounts(page, Ids(nextId, 10), Ids(nextId, 100));
                for (size_t r = 0; r < kRequests; ++r)
                {
                    auto* criteria =
                        new Core::SearchCriteria(page->GetId() * 100 + r, wxString::Format("request %zu", r),
                                                 Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
                    criteria->GetPriority()->SetPower(1 + r % 5);
                    page->GetCriterias().Add(criteria);
                    counters->InitCounts(criteria, Ids(nextId, 1), Ids(nextId, 2));
                    (s == 0 && p == 0 ? activeRequests : otherRequests).push_back(criteria);
                }
                nextId += 100;
            }
            model.GetStorageData()->GetSites().Add(site);
        }

        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(1000, 700));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        auto* tree = new TimedTree(frame, model);
        auto* container = new UI::ScreenContainer(frame);
        sizer->Add(tree, 0, wxEXPAND);
        sizer->Add(container, 1, wxEXPAND);
        tree->SetMinSize(wxSize(380, 700));
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        tree->SetContainer(container);
        const auto fillStart = Clock::now();
        tree->Fill();
        wxDataViewItemArray level;
        tree->GetStore()->GetChildren(wxDataViewItem(), level);
        for (const wxDataViewItem& site : level)
        {
            tree->Expand(site);
            wxDataViewItemArray pages;
            tree->GetStore()->GetChildren(site, pages);
            for (const wxDataViewItem& page : pages)
                tree->Expand(page);
        }
        tree->SetFocus();
        const double fillMs = Ms(Clock::now() - fillStart);

        // The active node: the first page of the first site, with offers listed already.
        wxDataViewItemArray pages;
        tree->GetStore()->GetChildren(level[0], pages);
        tree->Select(pages[0]);
        wxDataViewEvent activate(wxEVT_DATAVIEW_ITEM_ACTIVATED, tree, pages[0]);
        tree->GetEventHandler()->ProcessEvent(activate);
        Core::CatalogItems& items = model.GetStorageData()->GetItems();
        {
            std::vector<Core::CatalogItem*> listed;
            for (size_t i = 0, listedCount = Listed(); i < listedCount; ++i)
                listed.push_back(Offer(900000000 + i));
            items.AddSorted(listed);
        }
        UI::Controls::MessageListBox* body = tree->GetMessageScreen()->GetItemsView(false)->GetBody();
        DrawnRows drawn(body);
        tree->drawn = &drawn;
        // Half way, the list is scrolled to its middle, as by a user who reads it while offers
        // arrive: then the offers merged above the rows on screen change none of them.
        wxTimer scroll;
        scroll.Bind(wxEVT_TIMER,
                    [&](wxTimerEvent&)
                    {
                        body->ScrollToRow(body->GetItemCount() / 2);
                        tree->scrolled = true;
                    });
        scroll.StartOnce(seconds * 500);

        // The 10 ms probe of the event loop's lateness.
        // Lateness is counted after a warm-up of 2 s, past the first paints of both panes.
        double worstLateMs = 0;
        const auto probeStart = Clock::now();
        auto last = Clock::now();
        wxTimer probe;
        probe.Bind(wxEVT_TIMER,
                   [&](wxTimerEvent&)
                   {
                       const auto now = Clock::now();
                       if (now - probeStart > std::chrono::seconds(2))
                           worstLateMs = std::max(worstLateMs, Ms(now - last) - 10.0);
                       last = now;
                   });
        probe.Start(10);

        if (informerRun && !informerRun->Start(frame, &model, seconds))
            return 1;
        std::atomic<bool> stop{false};
        std::atomic<size_t> batches{0};
        std::atomic<size_t> updates{0};
        std::atomic<size_t> ids{1000000};
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t)
            workers.emplace_back(
                [&, t]
                {
                    std::mt19937 random(static_cast<unsigned>(t));
                    std::unique_ptr<Core::CatalogItem> lent(Offer(0));
                    while (!stop)
                    {
                        if (informerRun && informerRun->IsQuiet())
                        {
                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                            continue;
                        }
                        const bool active = random() % 2 == 0;
                        const auto& requests = active ? activeRequests : otherRequests;
                        Core::SearchCriteria* criteria = requests[random() % requests.size()];
                        tree->UpdateTreeAndScreen(Core::CatalogItemsInformation(criteria, StoreBatch(criteria, ids)));
                        ++batches;
                        lent->SetId(ids.load() - 1 - random() % 50);
                        lent->SetProgressStateId(static_cast<int>(random() % 4));
                        tree->UpdateItemOnScreen({lent.get(), Core::CatalogItemInformation::CHANGE_STATE});
                        ++updates;
                        // A catalog page's download and parse between two batches.
                        std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 100));
                        // Without a notifier registered, this stands in for it: marks and frees what
                        // came.
                        if (t == 0 && !informerRun)
                            Core::Inform::GetInstance()->ClearCatalogInformation(Core::Inform::CLEAR_ALL, nullptr);
                    }
                });

        // The toolkit's own loop, as in the program, ended by a timer.
        wxTimer end;
        end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
        end.StartOnce(seconds * 1000);
        loop.Run();
        // The baselines below keep the main thread away from the hand-over list while the
        // workers still add: its peak counts up to here.
        const size_t handOverPeak = tree->GetHandOver().GetPeak();
        // The baselines run while the workers still add, as the ticks did: for at most 20 ticks
        // spread over the run, each against the same work as its tick.
        const size_t step = std::max<size_t>(1, tree->work.size() / 20);
        std::vector<double> sampledTicks;
        for (size_t i = 0; i < tree->work.size(); i += step)
        {
            tree->baselines.push_back(Baseline(model, tree->work[i].first, tree->work[i].second));
            tree->vectorBaselines.push_back(VectorBaseline(model, tree->work[i].first, tree->work[i].second));
            sampledTicks.push_back(tree->ticks[i]);
        }
        stop = true;
        for (std::thread& worker : workers)
            worker.join();
        probe.Stop();
        if (informerRun)
            informerRun->Finish();

        const size_t listSize = items.GetCount();
        const size_t meanMerged = tree->ticks.empty() ? 0 : tree->mergedTotal / tree->ticks.size();
        std::vector<double>& baseline = tree->baselines;
        if (baseline.empty())
            baseline.push_back(Baseline(model, listSize, 0));
        std::vector<double>& vectorBaseline = tree->vectorBaselines;
        if (vectorBaseline.empty())
            vectorBaseline.push_back(VectorBaseline(model, listSize, 0));
        std::sort(vectorBaseline.begin(), vectorBaseline.end());
        const double vectorMedian = vectorBaseline[vectorBaseline.size() / 2];
        std::sort(tree->ticks.begin(), tree->ticks.end());
        std::sort(sampledTicks.begin(), sampledTicks.end());
        std::sort(baseline.begin(), baseline.end());
        const double tickMedian = tree->ticks.empty() ? 0 : tree->ticks[tree->ticks.size() / 2];
        const double sampledMedian = sampledTicks.empty() ? tickMedian : sampledTicks[sampledTicks.size() / 2];
        const double tickWorst = tree->ticks.empty() ? 0 : tree->ticks.back();
        const double baseMedian = baseline[baseline.size() / 2];

        std::printf("run %d s, %d workers, %zu batches of %zu offers, %zu single-offer updates\n", seconds, kThreads,
                    batches.load(), kOffersPerBatch, updates.load());
        std::printf("tree: %zu rows, filled and expanded in %.0f ms; offer list %zu rows\n",
                    kSites * (1 + kPages * (1 + kRequests)), fillMs, listSize);
        std::printf("refresh tick (merge + counts): median %.2f ms, worst %.2f ms over %zu ticks (%zu offers merged "
                    "on average)\n",
                    tickMedian, tickWorst, tree->ticks.size(), meanMerged);
        std::printf("baseline (MoveCache + CounterHash queries): median %.2f ms over %zu ticks' work (those ticks: "
                    "median %.2f ms)\n",
                    baseMedian, baseline.size(), sampledMedian);
        std::printf("ratio tick/baseline: %.2f (the program's own merge in both: for comparison with earlier "
                    "rounds)\n",
                    baseMedian > 0 ? sampledMedian / baseMedian : 0.0);
        std::printf("baseline outside the program (the same ids merged into a sorted vector + the same CounterHash "
                    "queries): median %.2f ms\n",
                    vectorMedian);
        std::printf("ratio tick/outside baseline: %.2f (goal <= 3)\n",
                    vectorMedian > 0 ? sampledMedian / vectorMedian : 0.0);
        std::printf("load (1 min) at the end: %.2f\n", LoadAverage());
        std::printf("worst lateness of a 10 ms timer: %.2f ms (goal < 50)\n", worstLateMs);
        std::printf("earlier rounds: two rounds ago (180 s, about 136 000 rows): tick median 14.5 ms, worst 25 ms, "
                    "ratio 2.62, lateness 39 ms; the last round, under load 6-19: 134 951 rows: tick median 13.1 ms, "
                    "worst 34 ms, ratio 1.94, lateness 47 ms; 583 326 rows: 17.1 ms, worst 69 ms, ratio 2.59, "
                    "lateness 70 ms\n");
        // The first tick of each half counts the paints of the list's first showing or scroll.
        const auto printDrawn = [](const char* where, const std::vector<size_t>& counts)
        {
            std::vector<size_t> sorted(counts.begin() + (counts.empty() ? 0 : 1), counts.end());
            std::sort(sorted.begin(), sorted.end());
            std::printf("offer rows drawn between two ticks %s: median %zu, most %zu, over %zu ticks\n", where,
                        sorted.empty() ? 0 : sorted[sorted.size() / 2], sorted.empty() ? 0 : sorted.back(),
                        sorted.size());
        };
        printDrawn("with the top rows shown (new offers come in on screen)", tree->drawnAtTop);
        printDrawn("with the middle rows shown (new offers come in above them)", tree->drawnScrolled);
        std::printf("the list shows up to %zu rows at once; it drew %zu rows over the run\n", drawn.shown,
                    body->GetDrawnRowCount());
        std::printf("baseline, rows the toolkit asked the list to repaint (every one of them drawn before this "
                    "round):\n");
        printDrawn("with the top rows shown", tree->damagedAtTop);
        printDrawn("with the middle rows shown", tree->damagedScrolled);
        std::printf("  %zu rows in %zu paints over the run\n", drawn.rows, drawn.paints);
        std::printf("peak hand-over list: %zu entries (%zu at a tick); peak pending cache at a tick: %zu offers\n",
                    handOverPeak, tree->peakHandOver, tree->peakCache);
        std::printf("longest hand-over wake-up between ticks: %.2f ms\n", tree->worstHandOver);

        Core::Inform::GetInstance()->ClearCatalogInformation(Core::Inform::CLEAR_ALL, nullptr);
        delete tree;
        frame->Destroy();
        while (loop.Pending())
            loop.Dispatch();
        UI::IOfferViewsHost::Set(nullptr);
    }
    delete Core::Inform::GetInstance();
    wxEntryCleanup();
    return 0;
}
