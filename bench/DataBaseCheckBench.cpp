// The start-up check of the database over 100 000 and 1 000 000 stored offers of about a
// kilobyte each, next to a plain sequential read of the same file in the same run.
//
// For each size, after the file was written (so every run finds it in the system's file
// cache alike):
// - the plain read: the file read from start to end in blocks of 1 MiB, the least any check
//   that looks at every page can cost;
// - the start-up check as the program runs it: the lock and the tables on the program's
//   connection, then every page read on a worker with its own read-only connection, waited
//   for;
// - the check by dropping every table in a rolled-back transaction on the program's
//   connection, the way kept for maintenance (goal: the start-up check takes at most as
//   long).
// Each prints its wall time (the check works on a worker) and the most memory SQLite took
// during it, against the file's size.

#include "BenchRatio.h"
#include "StoredOffers.h"
#include "database/DataBase.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/init.h>
#include <wx/log.h>

using namespace Dravnel::Bench;

namespace
{

const int64_t SIZES[] = {100000, 1000000};
/// The detail text of each stored offer: the engine stores about a kilobyte per offer.
constexpr size_t DESCRIPTION_BYTES = 1000;

StoredOffers& Offers(size_t count) { return SharedStoredOffers(count, DESCRIPTION_BYTES); }

double FileMB(const std::string& file)
{
    struct stat info
    {
    };
    return stat(file.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / 1048576.0 : 0.0;
}

/// Runs check once per iteration, counting the most memory SQLite took during it above what it
/// held before (the connections of every thread together).
template <typename Check> void Measure(benchmark::State& state, Check check)
{
    const StoredOffers& offers = Offers(static_cast<size_t>(state.range(0)));
    double sqlitePeak = 0.0;
    bool sound = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        const sqlite3_int64 sqliteBefore = sqlite3_memory_used();
        sqlite3_memory_highwater(1);
        state.ResumeTiming();
        sound = check(offers.File()) && sound;
        state.PauseTiming();
        sqlitePeak = std::max(sqlitePeak, static_cast<double>(sqlite3_memory_highwater(0) - sqliteBefore) / 1048576.0);
        state.ResumeTiming();
    }
    if (!sound)
        state.SkipWithError("the check failed on a sound file");
    state.counters["sqlite_peak_MB"] = sqlitePeak;
    state.counters["file_MB"] = FileMB(offers.File());
}

void BM_SequentialRead(benchmark::State& state)
{
    Measure(state,
            [](const std::string& file)
            {
                const int fd = ::open(file.c_str(), O_RDONLY);
                if (fd < 0)
                    return false;
                std::vector<char> block(1 << 20);
                unsigned long sum = 0;
                ssize_t got = 0;
                while ((got = ::read(fd, block.data(), block.size())) > 0)
                    sum += static_cast<unsigned char>(block[static_cast<size_t>(got) - 1]);
                ::close(fd);
                benchmark::DoNotOptimize(sum);
                return got == 0;
            });
}

void BM_StartupCheck(benchmark::State& state)
{
    Measure(state,
            [](const std::string& file)
            {
                DataBase db(wxString::FromUTF8(file));
                return db.Open() && db.StartupCheckDB();
            });
}

void BM_DropCheck(benchmark::State& state)
{
    Measure(state,
            [](const std::string& file)
            {
                DataBase db(wxString::FromUTF8(file));
                return db.Open() && db.CheckDB();
            });
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t count : SIZES)
        bench->Arg(count);
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_SequentialRead)->Apply(Sizes);
BENCHMARK(BM_StartupCheck)->Apply(Sizes);
BENCHMARK(BM_DropCheck)->Apply(Sizes);

std::string Name(const char* bench, int64_t count)
{
    return std::string(bench) + "/" + std::to_string(count) + "/real_time";
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    wxLog::EnableLogging(false);
    // Written before anything is timed, so that no benchmark pays for it.
    for (int64_t size : SIZES)
        Offers(static_cast<size_t>(size));
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    for (int64_t size : SIZES)
    {
        const std::string read = Name("BM_SequentialRead", size);
        const std::string check = Name("BM_StartupCheck", size);
        const std::string drop = Name("BM_DropCheck", size);
        if (reporter.RealSeconds(read) <= 0.0)
            continue;
        std::printf("%lld offers, file %.1f MB: memory SQLite took at the peak of the check: start-up check %.1f MB, "
                    "check by dropping the tables %.1f MB\n",
                    static_cast<long long>(size), reporter.Counter(read, "file_MB"),
                    reporter.Counter(check, "sqlite_peak_MB"), reporter.Counter(drop, "sqlite_peak_MB"));
        const std::string offers = std::to_string(size) + " offers";
        RatioReporter::PrintRatio("start-up check of " + offers + " against the plain read of the file",
                                  reporter.RealSeconds(check), reporter.RealSeconds(read), 0.0);
        RatioReporter::PrintRatio("check by dropping the tables of " + offers + " against the plain read of the file",
                                  reporter.RealSeconds(drop), reporter.RealSeconds(read), 0.0);
        RatioReporter::PrintRatio("start-up check of " + offers + " against the check by dropping the tables",
                                  reporter.RealSeconds(check), reporter.RealSeconds(drop), 1.0);
    }
    return 0;
}
