// Filling the duplicate index from the stored index rows of 100k and 1M offers (keys per
// second), next to a bare sqlite3_step loop that reads the same columns of the same selects
// by their stored types, as the load does. Prints the ratios, the time per key at both
// sizes (the load should grow linearly) and the memory SQLite holds after the load and at
// its peak during it (the page cache is bounded).

#include "BenchRatio.h"
#include "StoredOffers.h"
#include "data/ExistMessageHash.h"
#include "database/DataBaseProvider.h"

#include <benchmark/benchmark.h>

using namespace Dravnel::Bench;

namespace
{
const int64_t SIZES[] = {100000, 1000000};
}

namespace
{

StoredOffers& Offers(size_t count) { return SharedStoredOffers(count); }

void BM_DuplicateIndexLoad(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    StoredOffers& offers = Offers(count);
    DataBaseProvider provider(wxString::FromUTF8(offers.File()));
    provider.Create(wxString::FromUTF8(offers.Folder()));
    size_t keys = 0;
    sqlite3_int64 held = 0, peak = 0;
    for (auto _ : state)
    {
        // Freeing the index of the previous round is no part of the load.
        state.PauseTiming();
        ExistMessageHash::Free();
        state.ResumeTiming();
        sqlite3_memory_highwater(1);
        if (!provider.InitRecorsetMessageHash(offers.Page()))
            state.SkipWithError("the load failed");
        held = sqlite3_memory_used();
        peak = sqlite3_memory_highwater(0);
        keys = ExistMessageHash::GetInstance()->GetCount(PAGE);
    }
    ExistMessageHash::Free();
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["sqlite_MB_after_load"] = static_cast<double>(held) / 1048576.0;
    state.counters["sqlite_MB_peak"] = static_cast<double>(peak) / 1048576.0;
    state.counters["keys_per_second"] = benchmark::Counter(
        static_cast<double>(keys) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareStepLoop(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    StoredOffers& offers = Offers(count);
    sqlite3* db = nullptr;
    sqlite3_open(offers.File().c_str(), &db);
    // The page cache the program's connection uses.
    sqlite3_exec(db, "PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
    size_t rows = 0;
    for (auto _ : state)
    {
        sqlite3_int64 sum = 0;
        rows = 0;
        for (const char* sql : KEY_SELECTS)
        {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            rows += StepReadingEveryColumn(stmt, sum);
            sqlite3_finalize(stmt);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t count : SIZES)
        bench->Arg(count);
    bench->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_BareStepLoop)->Apply(Sizes);
BENCHMARK(BM_DuplicateIndexLoad)->Apply(Sizes);

std::string Name(const char* bench, int64_t count)
{
    return std::string(bench) + "/" + std::to_string(count) + "/iterations:2/real_time";
}

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    for (int64_t count : SIZES)
        reporter.PrintTimeRatio("duplicate index load of " + std::to_string(count) +
                                    " offers against a step loop over the same columns",
                                Name("BM_DuplicateIndexLoad", count), Name("BM_BareStepLoop", count), 3.0);
    const auto perKey = [&](const char* bench, int64_t count)
    { return reporter.Seconds(Name(bench, count)) / static_cast<double>(count); };
    for (const char* bench : {"BM_DuplicateIndexLoad", "BM_BareStepLoop"})
        RatioReporter::PrintRatio(std::string(bench) + " per key, 1M against 100k (linear growth)",
                                  perKey(bench, SIZES[1]), perKey(bench, SIZES[0]), 1.3, "us", 1e6);
    const std::string big = Name("BM_DuplicateIndexLoad", SIZES[1]);
    std::printf("SQLite memory after loading %lld offers: %.1f MB held, %.1f MB at the peak\n",
                static_cast<long long>(SIZES[1]), reporter.Counter(big, "sqlite_MB_after_load"),
                reporter.Counter(big, "sqlite_MB_peak"));
    return 0;
}
