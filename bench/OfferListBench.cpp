// The offer list on 100,000 offers, for each kind of grouping column: sorting the offers
// into the list's order (the order the database query delivers) and appending them, which
// opens the groups. The baseline of each column is std::sort of the same offers' plain
// values of that column (texts compared by reference), and the ratios are printed at the end.
#include "BenchRatio.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/ExchangeRateInfo.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>
#include <wx/init.h>

using Dravnel::Bench::RatioReporter;
using Dravnel::Core::CatalogItem;
using Dravnel::Core::CatalogItems;
using Dravnel::Core::ExchangeRateInfo;

namespace
{

constexpr int kOffers = 100000;

// One offer's plain values, the common source of both sides: MakeOffers copies them into offers,
// PlainSort orders them directly.
struct Values
{
    double price;
    int currency;
    uint64_t mileage;
    int manufactureDate;
    wxDateTime created;
    wxString mark;
};

// The lambda fills the static vector on the first call, and later calls return the same vector.
// Its elements never move, so pointers to them stay valid between benchmarks; the price baseline
// relies on that.
const std::vector<Values>& RandomValues()
{
    static const std::vector<Values> values = []
    {
        // The fixed seed repeats the same draws in each run with the same library. The creation
        // times still shift with the clock, but their distances from now stay the same.
        std::mt19937 random(42);
        std::uniform_real_distribution<double> price(100, 90000);
        std::uniform_int_distribution<int> currency(800, 802), year(1950, 2024), month(0, 12), mark(0, 199);
        std::uniform_int_distribution<uint64_t> mileage(0, 400000);
        std::uniform_int_distribution<long> seconds(0, 200L * 24 * 3600);
        const wxDateTime now = wxDateTime::Now();
        std::vector<Values> result(kOffers);
        // The manufacture date packs year and month into one number: 2012 and 5 give 2012 * 16 + 5
        // = 32197. The month stays below 16, so comparing the numbers orders by year first, then
        // by month.
        for (Values& v : result)
            v = {price(random),
                 currency(random),
                 mileage(random),
                 year(random) * 16 + month(random),
                 now - wxTimeSpan::Seconds(seconds(random)),
                 wxString::Format("Mark %03d", mark(random))};
        return result;
    }();
    return values;
}

std::vector<CatalogItem*> MakeOffers()
{
    std::vector<CatalogItem*> offers;
    offers.reserve(kOffers);
    size_t id = 1;
    for (const Values& v : RandomValues())
    {
        auto* offer = new CatalogItem();
        offer->SetId(id++);
        offer->SetPrice(v.price);
        offer->SetCurrencyId(v.currency);
        offer->SetMileage(v.mileage);
        offer->SetManufactureDate(v.manufactureDate);
        offer->SetDateCreated(v.created);
        offer->SetMark(v.mark);
        offers.push_back(offer);
    }
    return offers;
}

// Both benchmarks call this themselves, so a filtered run of just one of them has its rates too.
// With 800 as the system currency, 1000 in currency 801 counts as 1100 and 1000 in 802 as 11.
void SetUpRates()
{
    ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
    rates->SetSystemCurrency(800);
    rates->SetRate(801, 800, 1.1);
    rates->SetRate(802, 800, 0.011);
}

/// Sorts the offers into the list's order and appends them (descending, as the views open);
/// making and freeing the offers is not timed.
void BM_OfferListGroupAndSort(benchmark::State& state)
{
    SetUpRates();
    const auto column = static_cast<CatalogItems::SORT_BY>(state.range(0));
    CatalogItems list;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Column and direction are set before the rows go in, because AddSorted sorts and groups
        // by them. Clearing here also empties the list of the previous round's offers while the
        // clock stands still.
        list.SetSortedBy(column);
        list.SetSortedAscending(false);
        list.ClearAll();
        std::vector<CatalogItem*> offers = MakeOffers();
        state.ResumeTiming();
        list.AddSorted(offers);
        benchmark::DoNotOptimize(list.GetGroupCount());
    }
    // Read after the loop, while the list still holds the last round's rows, hence before the
    // final ClearAll.
    state.counters["groups"] = static_cast<double>(list.GetGroups().GetCount());
    state.SetLabel(CatalogItems::GetColumnName(static_cast<size_t>(column)).utf8_string());
    state.SetItemsProcessed(state.iterations() * kOffers);
    list.ClearAll();
}

/// Baseline: std::sort of the plain values of one column of the same offers.
template <typename Key> void PlainSort(benchmark::State& state, Key key)
{
    const std::vector<Values>& values = RandomValues();
    for (auto _ : state)
    {
        // The pointers are collected anew in each round, so each sort starts from the unsorted
        // order and not from its own result.
        std::vector<const Values*> rows;
        rows.reserve(values.size());
        for (const Values& v : values)
            rows.push_back(&v);
        // Greater-than gives descending order, the direction the list is set to. The key is
        // computed twice per comparison, so it has to be cheap.
        std::sort(rows.begin(), rows.end(), [&](const Values* a, const Values* b) { return key(*a) > key(*b); });
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kOffers);
}

/// The baseline of the price column sorts the prices in the system currency, the values the
/// list orders by.
double SystemPrice(const Values& v)
{
    const ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
    const int system = rates->GetSystemCurrency();
    return v.currency == system ? v.price : v.price * rates->GetRate(v.currency, system);
}

void BM_PlainSort(benchmark::State& state)
{
    SetUpRates();
    switch (static_cast<CatalogItems::SORT_BY>(state.range(0)))
    {
    case CatalogItems::SORT_DATE:
        PlainSort(state, [](const Values& v) { return v.created.GetValue(); });
        break;
    case CatalogItems::SORT_PRICE:
    {
        // Converted once, ahead of the timed loop, so the baseline measures sorting and not rate
        // lookups.
        std::vector<double> prices;
        for (const Values& v : RandomValues())
            prices.push_back(SystemPrice(v));
        const Values* first = RandomValues().data();
        // The distance from the first element is the row's index into the prices. This holds only
        // because PlainSort passes references into the RandomValues vector, not copies.
        PlainSort(state, [&](const Values& v) { return prices[static_cast<size_t>(&v - first)]; });
        break;
    }
    case CatalogItems::SORT_YEAR:
        PlainSort(state, [](const Values& v) { return v.manufactureDate; });
        break;
    case CatalogItems::SORT_MILEAGE:
        PlainSort(state, [](const Values& v) { return v.mileage; });
        break;
    default:
        // The explicit return type keeps the key a reference; without it the lambda would return a
        // copy of the text for each comparison.
        PlainSort(state, [](const Values& v) -> const wxString& { return v.mark; });
        break;
    }
}

// Drives both the registration and the report in main, so each ratio printed has its two runs. A
// column added here without its own case in BM_PlainSort would be measured against the marks.
const CatalogItems::SORT_BY COLUMNS[] = {CatalogItems::SORT_DATE, CatalogItems::SORT_PRICE, CatalogItems::SORT_YEAR,
                                         CatalogItems::SORT_MILEAGE, CatalogItems::SORT_MARK};

void Columns(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("column");
    for (CatalogItems::SORT_BY column : COLUMNS)
        bench->Arg(column);
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_PlainSort)->Apply(Columns);
BENCHMARK(BM_OfferListGroupAndSort)->Apply(Columns);

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    RatioReporter reporter;
    if (!Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    for (CatalogItems::SORT_BY column : COLUMNS)
    {
        // Must match the name the library builds from Columns: the argument name with its value,
        // then the suffix that UseRealTime adds.
        const std::string arg = "/column:" + std::to_string(column) + "/real_time";
        reporter.PrintTimeRatio(
            "grouped list by " + CatalogItems::GetColumnName(static_cast<size_t>(column)).utf8_string() +
                " against std::sort of the same keys",
            "BM_OfferListGroupAndSort" + arg, "BM_PlainSort" + arg, column == CatalogItems::SORT_MARK ? 2.0 : 3.0);
    }
    ExchangeRateInfo::Free();
    return 0;
}
