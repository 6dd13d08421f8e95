// The grouped list model behind the offer lists against the plain sort of the same items:
// loading 100,000 items (sorted as the database query would deliver them), the visible-row
// mapping with 50 groups of which every third is closed, and std::sort as the baseline.
#include "NumberGroupedList.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>
#include <wx/init.h>

using Dravnel::Test::NumberGroupedList;
using Dravnel::Test::NumberItem;

namespace
{

constexpr int kItems = 100000;
constexpr int kGroups = 50;
constexpr int kGroupWidth = 1000;

std::vector<int> RandomNumbers()
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> number(1, kGroups * kGroupWidth);
    std::vector<int> numbers(kItems);
    for (int& value : numbers)
        value = number(random);
    return numbers;
}

std::vector<NumberItem> Items(const std::vector<int>& numbers)
{
    std::vector<NumberItem> items;
    items.reserve(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        items.emplace_back(i + 1, numbers[i]);
    return items;
}

void CloseEveryThirdGroup(NumberGroupedList& list)
{
    for (size_t i = 0; i < list.GetGroups().GetCount(); i += 3)
        list.GetGroups()[i]->Close();
}

/// Baseline: sorting the same items by the same key.
void BM_PlainStdSort(benchmark::State& state)
{
    const std::vector<NumberItem> source = Items(RandomNumbers());
    for (auto _ : state)
    {
        std::vector<NumberItem> items = source;
        std::sort(items.begin(), items.end(),
                  [](const NumberItem& a, const NumberItem& b) { return a.m_number < b.m_number; });
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

/// Sort, load into the grouped list, close groups and map every visible row.
void BM_GroupedListLoadSortMap(benchmark::State& state)
{
    const std::vector<int> numbers = RandomNumbers();
    for (auto _ : state)
    {
        std::vector<int> sorted = numbers;
        std::sort(sorted.begin(), sorted.end());
        NumberGroupedList list(NumberGroupedList::COLUMN_NUMBER, kGroupWidth, kGroups);
        list.Load(true);
        for (size_t i = 0; i < sorted.size(); ++i)
            list.Add(new NumberItem(i + 1, sorted[i]));
        CloseEveryThirdGroup(list);
        Dravnel::Core::ArraySizeT visible;
        for (size_t row = 0; row < list.GetGroupCount(); ++row)
            visible.Add(row);
        benchmark::DoNotOptimize(list.ConvertIndexs(visible).GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

/// Visible-row mapping alone, as a list view asks for it: a selection of every visible
/// row at once, and 1,000 single rows.
void BM_GroupedListVisibleRows(benchmark::State& state)
{
    std::vector<int> sorted = RandomNumbers();
    std::sort(sorted.begin(), sorted.end());
    NumberGroupedList list(NumberGroupedList::COLUMN_NUMBER, kGroupWidth, kGroups);
    list.Load(true);
    for (size_t i = 0; i < sorted.size(); ++i)
        list.Add(new NumberItem(i + 1, sorted[i]));
    CloseEveryThirdGroup(list);
    Dravnel::Core::ArraySizeT visible;
    for (size_t row = 0; row < list.GetGroupCount(); ++row)
        visible.Add(row);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(list.ConvertIndexs(visible).GetCount());
        for (size_t row = 0; row < visible.GetCount(); row += visible.GetCount() / 1000)
            benchmark::DoNotOptimize(list.ConvertIndex(row));
    }
    state.counters["groups"] = static_cast<double>(list.GetGroups().GetCount());
    state.counters["visible"] = static_cast<double>(visible.GetCount());
}

} // namespace

BENCHMARK(BM_PlainStdSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedListLoadSortMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedListVisibleRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
