// Opening and sorting the offer list of a page node over 100 000 and 1 000 000 stored offers
// (a kilobyte of description each), as the program does it:
// - the rows read off the main thread: a list sorted by price read as the program reads it,
//   in the statement's own order on the provider's reading connection and then sorted in
//   memory, against the statement sorted by price stepped bare on a plain connection (what
//   the list cost before) — goal at 1 000 000: the rows ready within 2 s; the same for
//   "All sites" in the list's first order (newest first) against its own bare statement;
// - the main thread's share when the rows are in, as the program has it: the read rows taking
//   the shown list's place with the footer's figures counted on the reading thread, against
//   counting them on the main thread as before (goal: within 200 ms at every size, the
//   window's answer time);
// - a header click on a list that holds its node's whole list: the rows sorted in memory by
//   price, against reading them again in that order, which is what a click did before —
//   goal at 1 000 000: within 0.5 s; and the main thread's share of it through the program's
//   own copy (SortValueCopy): the values copied in slices for the reading thread's sort, each
//   slice of numbers sorted meanwhile, and the id index copied after them (goal: 200 ms at
//   once), for "Price" and for the text column "Model" over models of 2000 kinds. The
//   window's answer itself is measured on the real program by bench/offer-lists-program.

#include "BenchRatio.h"
#include "StoredOffers.h"
#include "core/model/SortValueCopy.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/ExchangeRateInfo.h"
#include "data/Priority.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "ui/messview/ListPriceFigures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <wx/init.h>

using Dravnel::Bench::RatioReporter;
using namespace Dravnel::Bench;

namespace
{

constexpr size_t DESCRIPTION_BYTES = 1000;

/// One database and provider per size, made at first use.
struct Stored
{
    explicit Stored(size_t count) : offers(count, DESCRIPTION_BYTES), provider(wxString::FromUTF8(offers.File()))
    {
        provider.Create(wxString::FromUTF8(offers.Folder()) + "/");
    }
    StoredOffers offers;
    DataBaseProvider provider;
};

Stored& At(size_t count)
{
    static std::map<size_t, std::unique_ptr<Stored>> made;
    std::unique_ptr<Stored>& stored = made[count];
    if (!stored)
        stored = std::make_unique<Stored>(count);
    return *stored;
}

std::unique_ptr<CatalogItems> EmptyList(CatalogItems::SORT_BY sortBy)
{
    CatalogItems shape;
    shape.SetSortedBy(sortBy);
    shape.SetSortedAscending(true);
    shape.ClearAll();
    return shape.MakeEmptyLike();
}

wxString PriceStatement(Stored& stored, CatalogItems& list)
{
    CombinationCriteria page(stored.offers.Page());
    return stored.provider.GetShowCatalogItemsQuery(&page, &list);
}

/// "All sites": the global site over the global page every stored offer belongs to, opened
/// in the list's first order (newest first), as the start list shows it.
wxString AllSitesStatement(Stored& stored, CatalogItems& list)
{
    static const std::unique_ptr<WebSite> global = []
    {
        auto site = std::make_unique<WebSite>("All sites", WebSite::WEB_SITE_GLOBAL, 0, false,
                                              new Priority(Priority::PRIORITY_TYPE_NONE, 1.0), nullptr);
        site->GetWebPageIds().Add(GLOBAL_PAGE);
        return site;
    }();
    CombinationCriteria node(global.get());
    return stored.provider.GetShowCatalogItemsQuery(&node, &list);
}

using Statement = wxString (*)(Stored&, CatalogItems&);

/// The rows read as the program reads them: in the statement's own order, then sorted in
/// memory by the list's column (none: the statement's order is the list's).
void ReadAside(benchmark::State& state, CatalogItems::SORT_BY sortBy, Statement statement)
{
    Stored& stored = At(static_cast<size_t>(state.range(0)));
    size_t rows = 0;
    for (auto _ : state)
    {
        std::unique_ptr<CatalogItems> list = EmptyList(CatalogItems::SORT_NONE);
        const wxString sql = statement(stored, *list);
        if (!stored.provider.GetCatalogItemsShortAside(sql, list.get()))
            state.SkipWithError("the statement failed");
        if (sortBy != CatalogItems::SORT_NONE)
            list->Resort(sortBy, true);
        list->SettleLookups();
        rows = list->GetCount();
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

/// The same statement stepped bare on a plain connection: its own cost.
void StepBare(benchmark::State& state, CatalogItems::SORT_BY sortBy, Statement statement)
{
    Stored& stored = At(static_cast<size_t>(state.range(0)));
    std::unique_ptr<CatalogItems> list = EmptyList(sortBy);
    const std::string sql(statement(stored, *list).utf8_str());
    sqlite3* db = nullptr;
    sqlite3_open(stored.offers.File().c_str(), &db);
    sqlite3_exec(db, "PRAGMA cache_size = -16384; PRAGMA temp_store = 2;", nullptr, nullptr, nullptr);
    sqlite3_int64 sum = 0;
    for (auto _ : state)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        StepReadingEveryColumn(stmt, sum);
        sqlite3_finalize(stmt);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_close(db);
}

/// The page node's whole list, read by date on the main connection: the rows a header click sorts.
std::unique_ptr<CatalogItems> PageListByDate(Stored& stored)
{
    std::unique_ptr<CatalogItems> list = EmptyList(CatalogItems::SORT_DATE);
    CombinationCriteria page(stored.offers.Page());
    stored.provider.ShowCatalogItems(&page, list.get());
    return list;
}

void BM_ReadAside(benchmark::State& state) { ReadAside(state, CatalogItems::SORT_PRICE, PriceStatement); }
void BM_BareStatement(benchmark::State& state) { StepBare(state, CatalogItems::SORT_PRICE, PriceStatement); }
void BM_AllSitesAside(benchmark::State& state) { ReadAside(state, CatalogItems::SORT_NONE, AllSitesStatement); }
void BM_AllSitesBare(benchmark::State& state) { StepBare(state, CatalogItems::SORT_NONE, AllSitesStatement); }

/// The main thread's share when read rows come, as the program has it: the rows take the shown
/// list's place and bring the footer's figures counted on the reading thread; with `recount`
/// the figures are counted on the main thread instead, as before.
void ShowReadRows(benchmark::State& state, bool recount)
{
    Stored& stored = At(static_cast<size_t>(state.range(0)));
    CatalogItems shown;
    shown.SetSortedBy(CatalogItems::SORT_DATE);
    shown.ClearAll();
    shown.SetSummarize(
        [](const ItemsInGroupsBase& rows)
        {
            auto figures = std::make_shared<Dravnel::UI::ListPriceFigures>();
            figures->Recount(rows);
            return figures;
        });
    Dravnel::UI::ListPriceFigures figures;
    size_t visible = 0;
    for (auto _ : state)
    {
        std::unique_ptr<CatalogItems> read = shown.MakeEmptyLike();
        read->SetSortedBy(CatalogItems::SORT_NONE);
        read->ClearAll();
        stored.provider.GetCatalogItemsShortAside(AllSitesStatement(stored, *read), read.get());
        read->SettleLookups();
        if (!recount)
            read->Summarize();
        const auto start = std::chrono::steady_clock::now();
        shown.SetSortedBy(CatalogItems::SORT_NONE);
        shown.SetSortedAscending(false);
        shown.TakeRows(*read);
        if (const auto counted = std::static_pointer_cast<const Dravnel::UI::ListPriceFigures>(shown.TakeSummary()))
        {
            figures = *counted;
            figures.Seen(shown);
        }
        else
            figures.Recount(shown);
        visible = shown.GetGroupCount();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(taken.count());
        // The old rows are freed on the reading thread in the program.
        read.reset();
    }
    state.counters["rows"] = static_cast<double>(visible);
    benchmark::DoNotOptimize(figures.GetInformation().count);
}

void BM_ShowReadRows(benchmark::State& state) { ShowReadRows(state, false); }
void BM_ShowReadRowsRecounted(benchmark::State& state) { ShowReadRows(state, true); }

/// Gives the offers of the list models of 2000 kinds, so that a sort by the model column
/// meets as many groups as a real list does (the stored offers share one model).
void VariedModels(CatalogItems& list)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> kind(0, 1999);
    for (size_t row = 0; row < list.GetCount(); ++row)
    {
        const ItemOrGroupData* data = list.Item(row);
        if (CatalogItem* offer = !data->IsGroup() && data->GetItem() ? data->GetItem()->GetCatalogItem() : nullptr)
            offer->SetModel(wxString::Format("Model %04d", kind(random)));
    }
}

/// A header click as the program makes it, through the program's own copy: the values copied
/// on the main thread in slices (what the window waits for), a column of numbers having each
/// slice sorted on a thread of its own while the next is copied, then the id index copied in
/// a step of its own; the rows built on the reading thread. The manual time is the main
/// thread's share; "whole_ms" the click to the rows built, "slice_ms" the longest single step.
void ResortMainShare(benchmark::State& state, CatalogItems::SORT_BY column)
{
    std::unique_ptr<CatalogItems> list = PageListByDate(At(static_cast<size_t>(state.range(0))));
    if (column == CatalogItems::SORT_MODEL)
        VariedModels(*list);
    bool ascending = true;
    double whole = 0;
    double longestSlice = 0;
    size_t groups = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        std::chrono::duration<double> held{0};
        const auto step = [&](const auto& work)
        {
            const auto stepStart = std::chrono::steady_clock::now();
            const auto result = work();
            const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - stepStart;
            held += taken;
            longestSlice = std::max(longestSlice, taken.count());
            return result;
        };
        SortValueCopy copy(column, ascending, list->GetCount());
        while (!step([&] { return copy.CopySlice(*list); }))
        {
        }
        ItemDataSortedArray lookups;
        step(
            [&]
            {
                lookups = list->CopyLookups();
                return true;
            });
        state.SetIterationTime(held.count());
        CatalogItems sorted;
        sorted.SetSortedBy(column);
        sorted.SetSortedAscending(ascending);
        sorted.ClearAll();
        sorted.AppendSorted(copy.TakeKeys());
        sorted.TakeLookups(std::move(lookups));
        whole = std::max(whole, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        groups = sorted.GetGroups().GetCount();
        // The offers stay the shown list's.
        sorted.TakeItems();
        ascending = !ascending;
    }
    state.counters["whole_ms"] = whole * 1e3;
    state.counters["slice_ms"] = longestSlice * 1e3;
    state.counters["groups"] = static_cast<double>(groups);
}

void BM_ResortMainShare(benchmark::State& state) { ResortMainShare(state, CatalogItems::SORT_PRICE); }
void BM_ResortMainShareText(benchmark::State& state) { ResortMainShare(state, CatalogItems::SORT_MODEL); }

void BM_Resort(benchmark::State& state)
{
    std::unique_ptr<CatalogItems> list = PageListByDate(At(static_cast<size_t>(state.range(0))));
    bool ascending = true;
    for (auto _ : state)
    {
        // Price up and down in turn: every click sorts.
        list->Resort(CatalogItems::SORT_PRICE, ascending);
        ascending = !ascending;
    }
    state.counters["rows"] = static_cast<double>(list->GetCount());
}

void BM_ReadAgain(benchmark::State& state)
{
    Stored& stored = At(static_cast<size_t>(state.range(0)));
    CombinationCriteria page(stored.offers.Page());
    for (auto _ : state)
    {
        CatalogItems list;
        list.SetSortedBy(CatalogItems::SORT_PRICE);
        list.ClearAll();
        stored.provider.ShowCatalogItems(&page, &list);
        state.PauseTiming();
        list.ClearAll();
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("offers")->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareStatement)->Apply(Sizes);
BENCHMARK(BM_ReadAside)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_AllSitesBare)->Apply(Sizes);
BENCHMARK(BM_AllSitesAside)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_ShowReadRows)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_ShowReadRowsRecounted)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_ResortMainShare)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_ResortMainShareText)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_ReadAgain)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_Resort)->Apply(Sizes)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    ExchangeRateInfo::GetInstance();
    RatioReporter reporter;
    if (!Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("load (1 min) at the end: ");
    std::fflush(stdout);
    std::system("cut -d' ' -f1 /proc/loadavg");
    for (const char* size : {"100000", "1000000"})
    {
        const std::string arg = std::string("/offers:") + size + "/iterations:3";
        const std::string what = std::string(" of ") + size + " offers";
        const double aside = reporter.RealSeconds("BM_ReadAside" + arg + "/real_time");
        const double bare = reporter.RealSeconds("BM_BareStatement" + arg);
        RatioReporter::PrintRatio("rows of a page node ready" + what + " against the bare statement", aside, bare, 0.0);
        std::printf("  rows ready in %.2f s (goal at 1 000 000: 2 s)\n", aside);
        const double allSites = reporter.RealSeconds("BM_AllSitesAside" + arg + "/real_time");
        const double allSitesBare = reporter.RealSeconds("BM_AllSitesBare" + arg);
        RatioReporter::PrintRatio("rows of \"All sites\" ready" + what + " against the bare statement", allSites,
                                  allSitesBare, 0.0);
        std::printf("  rows ready in %.2f s (goal at 1 000 000: 2 s)\n", allSites);
        const double shown = reporter.RealSeconds("BM_ShowReadRows" + arg + "/manual_time");
        const double recounted = reporter.RealSeconds("BM_ShowReadRowsRecounted" + arg + "/manual_time");
        RatioReporter::PrintRatio("main thread's share when the rows" + what +
                                      " are in (rows handed over, figures counted on the reader) against "
                                      "counting the figures on the main thread",
                                  shown, recounted, 0.0);
        std::printf("  main thread held %.1f ms (goal: 200 ms, the window's answer time)\n", shown * 1e3);
        for (const char* name : {"BM_ResortMainShare", "BM_ResortMainShareText"})
        {
            const std::string run = name + arg + "/manual_time";
            std::printf("header click on %s%s: the main thread held %.1f ms in all while the values and the id index "
                        "are copied, %.1f ms at most at once (goal: 200 ms); sorted in memory in %.2f s in all "
                        "(goal at 1 000 000: 0.5 s), %.0f groups\n",
                        std::string(name) == "BM_ResortMainShare" ? "\"Price\"" : "\"Model\"", what.c_str(),
                        reporter.RealSeconds(run) * 1e3, reporter.Counter(run, "slice_ms"),
                        reporter.Counter(run, "whole_ms") / 1e3, reporter.Counter(run, "groups"));
        }
        const double resort = reporter.RealSeconds("BM_Resort" + arg + "/real_time");
        const double again = reporter.RealSeconds("BM_ReadAgain" + arg + "/real_time");
        RatioReporter::PrintRatio("price sort in memory" + what + " against reading them again", resort, again, 0.0);
        std::printf("  sorted in %.2f s (goal at 1 000 000: 0.5 s)\n", resort);
    }
    return 0;
}
