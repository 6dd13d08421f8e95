// The part of the start-up load that reads the database (search requests, page-to-site
// table, duplicate index, contacts, counters, favourite index), with the sites already
// loaded as if the content service had answered, over 10 000, 100 000 and 1 000 000 stored
// offers; next to a bare sqlite3_step scan of the same index tables with the same selects
// (each pass after a first untimed one, so both are timed with SQLite's page cache filled).
// Prints time and memory per offer at each size, the load's growth from the smallest to the
// largest size (goal: at most 1.5x per offer) and its ratio to the bare scan (goal: at most
// 4x).

#include "BenchRatio.h"
#include "QuietModelHost.h"
#include "StoredOffers.h"
#include "core/ILoading.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "core/model/ServiceInstallation.h"
#include "core/model/StorageData.h"
#include "data/CombinationCriteria.h"
#include "data/ContactHash.h"
#include "data/CounterHash.h"
#include "data/ExistMessageHash.h"
#include "data/FavoriteHash.h"
#include "data/SitePageDetector.h"
#include "data/StandardPaths.h"
#include "database/SqlQueryBuilder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <wx/init.h>
#include <wx/log.h>

using namespace Dravnel::Bench;

namespace
{

const int64_t SIZES[] = {10000, 100000, 1000000};

/// Counts what the splash display would be told.
class CountingLoading : public ILoading
{
public:
    int GetProgressWeight() override { return 1000; }
    int GetStep() override { return steps; }
    void DoProgress(int n) override { steps += n; }
    void SetStatusText(const wxString&) override {}
    void Update() override {}

    int steps = 0;
};

StoredOffers& Offers(size_t count)
{
    static std::map<size_t, std::unique_ptr<StoredOffers>> cache;
    std::unique_ptr<StoredOffers>& offers = cache[count];
    if (!offers)
        offers = std::make_unique<StoredOffers>(count);
    return *offers;
}

/// Bytes the C heap hands out now, large blocks it maps on their own included.
size_t HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

/// Empties what the load fills, as each pass of the start-up load does before it starts.
void EmptyIndexes(ModelApp& model)
{
    ExistMessageHash::GetInstance()->Clear();
    CounterHash::GetInstance()->Cliar();
    FavoriteHash::GetInstance()->GetHash().Clear();
    SitePageDetector::GetInstance()->GetHash().clear();
    ContactHash::Free();
    model.GetContacts().ClearAll();
}

void BM_StartupLoad(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    StoredOffers& offers = Offers(count);
    // The model opens "dravnel.db" in the user data folder.
    setenv("DRAVNEL_HOME", offers.Folder().c_str(), 1);
    delete StandardPaths::GetInstance();
    QuietModelHost host;
    MemoryAccountStore accounts;
    auto model = std::make_unique<ModelApp>(host, accounts, ServiceInstallation());
    if (!model->InitDB("dravnel.db"))
    {
        state.SkipWithError("the database cannot be opened");
        return;
    }
    model->GetStorageData()->GetSites().Add(StoredOffers::MakeSite().release());
    CountingLoading loading;
    // One pass before the timed ones, so that every size is timed with SQLite's page cache
    // filled as far as it goes and the heap grown: the first pass of a process pays for
    // both, whatever the size, and a large size is timed once where a small one is timed
    // many times.
    sqlite3_memory_highwater(1);
    model->BuildLoadedIndexes(loading);
    const sqlite3_int64 peak = sqlite3_memory_highwater(0);
    size_t keys = 0;
    double bytes = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        EmptyIndexes(*model);
        const double before = static_cast<double>(HeapInUse()) - static_cast<double>(sqlite3_memory_used());
        state.ResumeTiming();
        model->BuildLoadedIndexes(loading);
        state.PauseTiming();
        // What the indexes hold, without what SQLite keeps in its page cache.
        bytes = static_cast<double>(HeapInUse()) - static_cast<double>(sqlite3_memory_used()) - before;
        keys = ExistMessageHash::GetInstance()->GetCount(PAGE);
        state.ResumeTiming();
    }
    EmptyIndexes(*model);
    model.reset();
    ExistMessageHash::Free();
    CounterHash::Free();
    FavoriteHash::Free();
    delete SitePageDetector::GetInstance();
    delete StandardPaths::GetInstance();
    if (keys != count)
        state.SkipWithError("the duplicate index does not hold every stored key");
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["heap_bytes_per_offer"] = bytes / static_cast<double>(count);
    state.counters["sqlite_peak_MB"] = static_cast<double>(peak) / 1048576.0;
    state.counters["progress_steps"] = static_cast<double>(loading.steps);
}

/// Steps a select to its end, reading every column by its stored type.
void Scan(sqlite3* db, const std::string& sql, sqlite3_int64& sum)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    {
        std::fprintf(stderr, "cannot prepare %s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        return;
    }
    StepReadingEveryColumn(stmt, sum);
    sqlite3_finalize(stmt);
}

void BM_BareScan(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    StoredOffers& offers = Offers(count);
    CombinationCriteria node(offers.Page());
    // The selects the load runs over the page: its duplicate keys, its offers' states for
    // the counters and the favourite offers.
    std::vector<std::string> selects(std::begin(KEY_SELECTS), std::end(KEY_SELECTS));
    selects.push_back(std::string(SqlQueryBuilder().GetMessageIdsAndStateQuery(&node).utf8_str()));
    selects.push_back("SELECT catalogItemID FROM FavoriteCatalogItem;");
    sqlite3* db = nullptr;
    sqlite3_open(offers.File().c_str(), &db);
    // The page cache the program's connection uses.
    sqlite3_exec(db, "PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
    const auto scanAll = [&]()
    {
        sqlite3_int64 sum = 0;
        for (const std::string& sql : selects)
            Scan(db, sql, sum);
        benchmark::DoNotOptimize(sum);
    };
    // One pass before the timed ones, as the load gets: a fresh connection's first pass
    // fills its page cache, which at the large sizes (timed once) would be most of the time.
    scanAll();
    for (auto _ : state)
        scanAll();
    sqlite3_close(db);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t count : SIZES)
        bench->Arg(count);
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareScan)->Apply(Sizes);
BENCHMARK(BM_StartupLoad)->Apply(Sizes);

std::string Name(const char* bench, int64_t count) { return std::string(bench) + "/" + std::to_string(count); }

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    wxLog::EnableLogging(false);
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    const auto perOffer = [&](const char* bench, int64_t count)
    { return reporter.Seconds(Name(bench, count)) / static_cast<double>(count); };
    for (int64_t count : SIZES)
    {
        const std::string load = Name("BM_StartupLoad", count);
        std::printf("%lld offers: load %.3f us per offer, bare scan %.3f us per offer, %.1f heap bytes per offer "
                    "held by the indexes, SQLite peak %.1f MB during the first pass\n",
                    static_cast<long long>(count), perOffer("BM_StartupLoad", count) * 1e6,
                    perOffer("BM_BareScan", count) * 1e6, reporter.Counter(load, "heap_bytes_per_offer"),
                    reporter.Counter(load, "sqlite_peak_MB"));
        RatioReporter::PrintRatio("start-up load of " + std::to_string(count) + " offers against the bare scan",
                                  perOffer("BM_StartupLoad", count), perOffer("BM_BareScan", count), 4.0, "us", 1e6);
    }
    const int64_t smallest = SIZES[0];
    const int64_t largest = SIZES[sizeof(SIZES) / sizeof(SIZES[0]) - 1];
    for (const char* bench : {"BM_StartupLoad", "BM_BareScan"})
        RatioReporter::PrintRatio(std::string(bench) + " per offer, " + std::to_string(largest) + " against " +
                                      std::to_string(smallest),
                                  perOffer(bench, largest), perOffer(bench, smallest),
                                  std::string(bench) == "BM_StartupLoad" ? 1.5 : 0.0, "us", 1e6);
    return 0;
}
