// The duplicate index against std::unordered_set<std::string> of the same keys in UTF-8:
// checks per second with 10k, 100k and 1M keys on one page on 1 and 8 threads, the fill of
// 1M keys against std::sort of them, and the bytes a key costs against its raw bytes. Then
// what the engine does for each offer of a catalog page: ReserveKey(page, offer, key),
// which builds the offer's key from its identifying values and reserves it under the
// index's exclusive lock, and, for a new key, ReleaseKey as after an offer that was not
// stored (so that the index keeps its size); half the offers are stored ones. Against the
// same key text formatted plainly and inserted into (and erased from) an unordered_set
// under a std::mutex. The index runs with the program's log target writing into a log file,
// as in the program, where every refused duplicate writes its line. The ratios are printed
// at the end.

#include "BenchRatio.h"
#include "StoredOffers.h"
#include "data/AppLog.h"
#include "data/CatalogItem.h"
#include "data/ExistMessageHash.h"
#include "data/ShortIndexStruct.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>
#include <wx/log.h>
#include <wx/thread.h>

using Dravnel::Bench::PAGE;
using Dravnel::Bench::RatioReporter;
using Dravnel::Bench::StoredOffers;
using Dravnel::Core::CatalogItem;
using Dravnel::Core::ExistMessageHash;
using Dravnel::Core::ShortIndexStruct;
using Dravnel::Core::WebSite;

namespace
{

/// Keys shaped like a catalog page's: mark, model, mileage, price, country and zip code.
const std::vector<wxString>& Keys(size_t count)
{
    static std::map<size_t, std::vector<wxString>> cache;
    std::vector<wxString>& keys = cache[count];
    if (keys.empty())
        for (size_t i = 0; i < count; ++i)
        {
            wxArrayLong integers;
            integers.Add(static_cast<long>(i % 50));
            integers.Add(static_cast<long>(1000 + i % 700));
            integers.Add(static_cast<long>(i * 37 % 300000));
            wxArrayDouble doubles;
            doubles.Add(1000.0 + static_cast<double>(i) * 0.25);
            wxArrayString texts;
            texts.Add("DE");
            texts.Add(wxString::Format("%05zu", i % 99999));
            keys.push_back(ExistMessageHash::BuildKeyValue(integers, doubles, texts));
        }
    return keys;
}

/// Keys to look up: every other one is stored, the rest are not.
std::vector<wxString> Probes(size_t count)
{
    const std::vector<wxString>& keys = Keys(count);
    std::vector<wxString> probes;
    for (size_t i = 0; i < 4096; ++i)
    {
        const wxString& key = keys[(i * 7919) % count];
        probes.push_back(i % 2 ? key : key + "x");
    }
    return probes;
}

/// Bytes the C heap hands out now, large blocks it maps on their own included.
size_t HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

ExistMessageHash& Index(size_t count)
{
    static std::map<size_t, std::unique_ptr<ExistMessageHash>> cache;
    std::unique_ptr<ExistMessageHash>& index = cache[count];
    if (!index)
    {
        index = std::make_unique<ExistMessageHash>();
        index->InitHash(PAGE);
        for (size_t i = 0; i < count; ++i)
            index->AddToHashNoCriticalSection(PAGE, Keys(count)[i], i + 1);
    }
    return *index;
}

const std::unordered_set<std::string>& Baseline(size_t count)
{
    static std::map<size_t, std::unordered_set<std::string>> cache;
    std::unordered_set<std::string>& set = cache[count];
    if (set.empty())
        for (const wxString& key : Keys(count))
            set.insert(key.utf8_string());
    return set;
}

/// Builds the shared data once, before the threads of a multi-threaded run start.
void Prepare(size_t count)
{
    Index(count);
    Baseline(count);
}

void BM_IndexCheck(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    ExistMessageHash& index = Index(count);
    // Each probe's key is built once, as a workflow builds an offer's key once per check.
    std::vector<std::string> probes;
    for (const wxString& probe : Probes(count))
        probes.push_back(ExistMessageHash::ToKey(probe));
    size_t i = static_cast<size_t>(state.thread_index()) * 131, found = 0;
    for (auto _ : state)
        found += index.IsExistKey(PAGE, probes[i++ % probes.size()]);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

void BM_UnorderedSetCheck(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    const std::unordered_set<std::string>& set = Baseline(count);
    std::vector<std::string> probes;
    for (const wxString& probe : Probes(count))
        probes.push_back(probe.utf8_string());
    size_t i = static_cast<size_t>(state.thread_index()) * 131, found = 0;
    for (auto _ : state)
        found += set.count(probes[i++ % probes.size()]);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}

void BM_IndexFill(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    const std::vector<wxString>& keys = Keys(count);
    double bytes = 0;
    for (auto _ : state)
    {
        const size_t before = HeapInUse();
        auto index = std::make_unique<ExistMessageHash>();
        index->InitHash(PAGE);
        for (size_t i = 0; i < count; ++i)
            index->AddToHashNoCriticalSection(PAGE, keys[i], i + 1);
        bytes = static_cast<double>(HeapInUse() - before);
        benchmark::DoNotOptimize(index.get());
    }
    double wide = 0, utf8 = 0;
    for (const wxString& key : keys)
    {
        wide += static_cast<double>(key.length() * sizeof(wchar_t));
        utf8 += static_cast<double>(key.utf8_string().size());
    }
    state.counters["bytes_per_key"] = bytes / static_cast<double>(count);
    state.counters["raw_wide_bytes_per_key"] = wide / static_cast<double>(count);
    state.counters["raw_utf8_bytes_per_key"] = utf8 / static_cast<double>(count);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

void BM_SortKeys(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<std::wstring> source;
    for (const wxString& key : Keys(count))
        source.push_back(key.ToStdWstring());
    for (auto _ : state)
    {
        std::vector<std::wstring> keys = source;
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

/// The offers of the reserve benchmarks: the bench site's page, whose identifying values
/// are mark, model and price; offer i has the values of stored offer i when i is odd and
/// values no stored offer has when it is even.
struct ReserveSetup
{
    std::unique_ptr<WebSite> site = StoredOffers::MakeSite();
    std::vector<std::unique_ptr<CatalogItem>> offers;
    /// The index with the keys of `count` stored offers.
    std::unique_ptr<ExistMessageHash> index = std::make_unique<ExistMessageHash>();
    /// The plain baseline: the same key texts under a mutex.
    std::unordered_set<std::string> set;
    std::mutex mutex;

    static void Values(size_t i, int64_t& mark, int64_t& model, double& price)
    {
        mark = static_cast<int64_t>(i % 50);
        model = static_cast<int64_t>(1000 + i % 700);
        price = 500.0 + static_cast<double>(i);
    }

    static std::string PlainKey(int64_t mark, int64_t model, double price)
    {
        char text[96];
        const int length = std::snprintf(text, sizeof(text), "%lld|%lld|;%.2f|;", static_cast<long long>(mark),
                                         static_cast<long long>(model), price);
        return std::string(text, static_cast<size_t>(length));
    }

    explicit ReserveSetup(size_t count)
    {
        Dravnel::Core::WebPage* page = site->GetWebPages()[0];
        Dravnel::Core::ArraySortedSizeT identifying;
        for (size_t id : {Dravnel::Bench::MARK, Dravnel::Bench::MODEL, Dravnel::Bench::PRICE})
            identifying.Add(id);
        index->InitUniqueParameterHash(PAGE, &identifying);
        index->InitHash(PAGE, count);
        for (size_t i = 0; i < 4096; ++i)
        {
            const size_t number = i % 2 ? (i * 7919) % count : count + i;
            auto offer = std::make_unique<CatalogItem>();
            auto* row = new ShortIndexStruct();
            Values(number, row->indxMARK, row->indxMODEL, row->indxPRICE);
            offer->SetShortIndex(row);
            offers.push_back(std::move(offer));
        }
        for (size_t i = 0; i < count; ++i)
        {
            int64_t mark = 0, model = 0;
            double price = 0.0;
            Values(i, mark, model, price);
            CatalogItem offer;
            auto* row = new ShortIndexStruct();
            row->indxMARK = mark;
            row->indxMODEL = model;
            row->indxPRICE = price;
            offer.SetShortIndex(row);
            index->AddToHashNoCriticalSection(PAGE, index->FillKeyValue(page, &offer), i + 1);
            set.insert(PlainKey(mark, model, price));
        }
    }
};

ReserveSetup& Reserve(size_t count)
{
    static std::map<size_t, std::unique_ptr<ReserveSetup>> cache;
    std::unique_ptr<ReserveSetup>& setup = cache[count];
    if (!setup)
        setup = std::make_unique<ReserveSetup>(count);
    return *setup;
}

/// The program's log target, writing into a log file; null until main sets it up.
wxLog* g_programLog = nullptr;

/// Makes the program's log target the calling thread's for its lifetime. The program's
/// workers hand their lines to the main thread, which formats and writes them when idle;
/// here every thread writes its own, so that the cost is counted where it arises. (Without
/// the toolkit's initialisation every thread counts as its main one and logs directly.)
class ThreadLog
{
public:
    ThreadLog()
    {
        if (!wxThread::IsMain())
            m_previous = wxLog::SetThreadActiveTarget(g_programLog);
    }
    ~ThreadLog()
    {
        if (!wxThread::IsMain())
            wxLog::SetThreadActiveTarget(m_previous);
    }
    ThreadLog(const ThreadLog&) = delete;
    ThreadLog& operator=(const ThreadLog&) = delete;

private:
    wxLog* m_previous = nullptr;
};

void BM_IndexReserve(benchmark::State& state)
{
    const ThreadLog log;
    ReserveSetup& setup = Reserve(static_cast<size_t>(state.range(0)));
    const Dravnel::Core::WebPage* page = setup.site->GetWebPages()[0];
    size_t i = static_cast<size_t>(state.thread_index()) * 131, reserved = 0;
    wxString key;
    for (auto _ : state)
    {
        const CatalogItem* offer = setup.offers[i++ % setup.offers.size()].get();
        if (setup.index->ReserveKey(page, offer, key))
        {
            ++reserved;
            setup.index->ReleaseKey(PAGE, key);
        }
    }
    // About half: the other offers are stored ones, refused as duplicates.
    state.counters["new_share"] = benchmark::Counter(
        static_cast<double>(reserved) / static_cast<double>(state.iterations()), benchmark::Counter::kAvgThreads);
    state.SetItemsProcessed(state.iterations());
}

void BM_MutexSetReserve(benchmark::State& state)
{
    ReserveSetup& setup = Reserve(static_cast<size_t>(state.range(0)));
    size_t i = static_cast<size_t>(state.thread_index()) * 131, reserved = 0;
    for (auto _ : state)
    {
        const ShortIndexStruct& row = *setup.offers[i++ % setup.offers.size()]->GetShortIndex();
        const std::string key = ReserveSetup::PlainKey(row.indxMARK, row.indxMODEL, row.indxPRICE);
        std::lock_guard<std::mutex> lock(setup.mutex);
        if (setup.set.insert(key).second)
        {
            ++reserved;
            setup.set.erase(key);
        }
    }
    benchmark::DoNotOptimize(reserved);
    state.SetItemsProcessed(state.iterations());
}

void ReserveSizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t count : {10000, 100000, 1000000})
    {
        Reserve(static_cast<size_t>(count));
        bench->Arg(count);
    }
    bench->Threads(1)->Threads(8)->MinTime(0.1)->UseRealTime();
}

void CheckSizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t count : {10000, 100000, 1000000})
    {
        Prepare(static_cast<size_t>(count));
        bench->Arg(count);
    }
    bench->Threads(1)->Threads(8)->MinTime(0.1)->UseRealTime();
}

BENCHMARK(BM_IndexCheck)->Apply(CheckSizes);
BENCHMARK(BM_UnorderedSetCheck)->Apply(CheckSizes);
BENCHMARK(BM_IndexReserve)->Apply(ReserveSizes);
BENCHMARK(BM_MutexSetReserve)->Apply(ReserveSizes);
// A fill of a million keys takes a good part of a second: several iterations, so that a
// figure is not the accident of one pass (a page fault storm, another program's burst).
BENCHMARK(BM_IndexFill)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortKeys)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The program's log target and time stamp, writing into a log file of its own as the
    // program does; a refused duplicate writes its line there.
    const std::filesystem::path logPath =
        std::filesystem::temp_directory_path() / ("existhash_bench_" + std::to_string(getpid()) + ".log");
    std::ofstream logFile(logPath, std::ios::out | std::ios::trunc);
    auto* programLog = new Dravnel::Core::AppLog(nullptr, wxLOG_Warning);
    programLog->AttachFile(&logFile);
    delete wxLog::SetActiveTarget(programLog);
    wxLog::SetTimestamp("%H:%M:%S");
    g_programLog = programLog;
    RatioReporter reporter;
    const bool ran = Dravnel::Bench::RunBenchmarks(argc, argv, reporter);
    delete wxLog::SetActiveTarget(nullptr);
    g_programLog = nullptr;
    logFile.close();
    std::error_code error;
    uintmax_t logBytes = std::filesystem::file_size(logPath, error);
    if (error)
        logBytes = 0;
    std::filesystem::remove(logPath, error);
    if (!ran)
        return 1;
    std::printf("log written by the reserve rows: %.1f MB\n", static_cast<double>(logBytes) / 1e6);
    reporter.PrintTimeRatio("fill of 1000000 keys against std::sort of them", "BM_IndexFill/1000000/iterations:5",
                            "BM_SortKeys/1000000/iterations:5", 0.0);
    for (int threads : {1, 8})
        for (int count : {10000, 100000, 1000000})
        {
            const std::string arg =
                "/" + std::to_string(count) + "/min_time:0.100/real_time/threads:" + std::to_string(threads);
            reporter.PrintTimeRatio("duplicate check of " + std::to_string(count) + " keys on " +
                                        std::to_string(threads) + " threads against unordered_set<std::string>",
                                    "BM_IndexCheck" + arg, "BM_UnorderedSetCheck" + arg, 2.0);
            reporter.PrintTimeRatio("reserve (and release) of an offer's key among " + std::to_string(count) +
                                        " keys on " + std::to_string(threads) +
                                        " threads against a plain key in unordered_set<std::string> under a mutex",
                                    "BM_IndexReserve" + arg, "BM_MutexSetReserve" + arg, 2.0);
        }
    return 0;
}
