// The duplicate index against std::unordered_set<std::string> of the same keys in UTF-8:
// checks per second with 10k, 100k and 1M keys on one page on 1 and 8 threads, the fill of
// 1M keys against std::sort of them, and the bytes a key costs against its raw bytes. The
// ratios of the checks are printed at the end.

#include "BenchRatio.h"
#include "data/ExistMessageHash.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

using Dravnel::Bench::RatioReporter;
using Dravnel::Core::ExistMessageHash;

namespace
{

constexpr size_t PAGE = 200;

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
BENCHMARK(BM_IndexFill)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortKeys)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    if (!Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    for (int threads : {1, 8})
        for (int count : {10000, 100000, 1000000})
        {
            const std::string arg =
                "/" + std::to_string(count) + "/min_time:0.100/real_time/threads:" + std::to_string(threads);
            reporter.PrintTimeRatio("duplicate check of " + std::to_string(count) + " keys on " +
                                        std::to_string(threads) + " threads against unordered_set<std::string>",
                                    "BM_IndexCheck" + arg, "BM_UnorderedSetCheck" + arg, 2.0);
        }
    return 0;
}
