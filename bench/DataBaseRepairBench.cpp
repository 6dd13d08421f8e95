// The full repair of the database over 100 000 and 1 000 000 stored offers of about a kilobyte
// each, next to SQLite's own rewrite of the same file in the same run.
//
// For each size the file is written once; each timed run works on a copy of it made before
// the clock starts, since a repair replaces the file it repairs:
// - the baseline: VACUUM INTO a new file, SQLite's own rewrite of every row and index;
// - the full repair of the sound file, as the program runs it;
// - the full repair of the file with one leaf page in the middle of the offers overwritten,
//   whose rows after that page are read past it.
// Each prints its wall time (the work is mostly the disk's), the most memory SQLite took during
// it and the growth of the process's peak resident size.

#include "BenchRatio.h"
#include "ResidentMemory.h"
#include "StoredOffers.h"
#include "database/DataBase.h"
#include "support/DamagedPages.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <wx/init.h>
#include <wx/log.h>

using namespace Dravnel::Bench;

namespace
{

const int64_t SIZES[] = {100000, 1000000};
/// The detail text of each stored offer: the engine stores about a kilobyte per offer.
constexpr size_t DESCRIPTION_BYTES = 1000;

StoredOffers& Offers(size_t count) { return SharedStoredOffers(count, DESCRIPTION_BYTES); }

/// The folder of the timed runs' copies, beside the offers' file.
std::filesystem::path ScratchFolder(const StoredOffers& offers)
{
    return std::filesystem::path(offers.File()).parent_path() / "scratch";
}

/// Runs `work` once per iteration on a fresh copy of the offers' file, damaged first when
/// asked, counting the most memory SQLite took above what it held before (every connection
/// together) and the growth of the peak resident size.
template <typename Work> void Measure(benchmark::State& state, bool damaged, Work work)
{
    const StoredOffers& offers = Offers(static_cast<size_t>(state.range(0)));
    const std::filesystem::path folder = ScratchFolder(offers);
    const std::string file = (folder / "dravnel.db").string();
    double sqlitePeak = 0.0;
    double residentPeak = 0.0;
    bool done = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(offers.File(), file);
        if (damaged && !Dravnel::Test::OverwriteMiddleLeafPage(wxString::FromUTF8(file), "CatalogItem"))
            done = false;
        const sqlite3_int64 sqliteBefore = sqlite3_memory_used();
        sqlite3_memory_highwater(1);
        ResetPeak();
        const long residentBefore = StatusKilobytes("VmRSS:");
        state.ResumeTiming();
        done = work(file) && done;
        state.PauseTiming();
        sqlitePeak = std::max(sqlitePeak, static_cast<double>(sqlite3_memory_highwater(0) - sqliteBefore) / 1048576.0);
        residentPeak = std::max(residentPeak, static_cast<double>(StatusKilobytes("VmHWM:") - residentBefore) / 1024.0);
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    if (!done)
        state.SkipWithError("the run failed");
    state.counters["sqlite_peak_MB"] = sqlitePeak;
    state.counters["resident_growth_MB"] = residentPeak;
}

void BM_VacuumInto(benchmark::State& state)
{
    Measure(state, false,
            [](const std::string& file)
            {
                sqlite3* db = nullptr;
                const std::string copy = file + ".vacuumed";
                const std::string sql = "VACUUM INTO '" + copy + "'";
                const bool done = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
                sqlite3_close(db);
                return done;
            });
}

bool Repair(const std::string& file)
{
    Dravnel::Core::DataBase db(wxString::FromUTF8(file));
    return db.Open() && db.RecoveryDB(true, nullptr);
}

void BM_RepairSound(benchmark::State& state) { Measure(state, false, Repair); }

void BM_RepairOnePageDamaged(benchmark::State& state) { Measure(state, true, Repair); }

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t count : SIZES)
        bench->Arg(count);
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(BM_VacuumInto)->Apply(Sizes);
BENCHMARK(BM_RepairSound)->Apply(Sizes);
BENCHMARK(BM_RepairOnePageDamaged)->Apply(Sizes);

std::string Name(const char* bench, int64_t count)
{
    return std::string(bench) + "/" + std::to_string(count) + "/iterations:1/real_time";
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    wxLog::EnableLogging(false);
    // Written before anything is timed, so that no benchmark pays for it; a filter that names
    // one size ("--benchmark_filter=/100000/") writes only that one.
    std::string filter;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_filter=", 0) == 0)
            filter = argv[i];
    for (int64_t size : SIZES)
        if (filter.empty() || filter.find("/" + std::to_string(size) + "/") != std::string::npos)
            Offers(static_cast<size_t>(size));
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    for (int64_t size : SIZES)
    {
        const std::string vacuum = Name("BM_VacuumInto", size);
        const std::string sound = Name("BM_RepairSound", size);
        const std::string damaged = Name("BM_RepairOnePageDamaged", size);
        if (reporter.RealSeconds(vacuum) <= 0.0)
            continue;
        std::printf("%lld offers: memory SQLite took at the peak: VACUUM INTO %.1f MB, repair %.1f MB, repair of the "
                    "damaged file %.1f MB; peak resident growth: %.1f MB, %.1f MB, %.1f MB\n",
                    static_cast<long long>(size), reporter.Counter(vacuum, "sqlite_peak_MB"),
                    reporter.Counter(sound, "sqlite_peak_MB"), reporter.Counter(damaged, "sqlite_peak_MB"),
                    reporter.Counter(vacuum, "resident_growth_MB"), reporter.Counter(sound, "resident_growth_MB"),
                    reporter.Counter(damaged, "resident_growth_MB"));
        const std::string offers = std::to_string(size) + " offers";
        RatioReporter::PrintRatio("full repair of " + offers + " against VACUUM INTO", reporter.RealSeconds(sound),
                                  reporter.RealSeconds(vacuum), 0.0);
        RatioReporter::PrintRatio("full repair of " + offers + " with one damaged page against the sound file",
                                  reporter.RealSeconds(damaged), reporter.RealSeconds(sound), 0.0);
    }
    return 0;
}
