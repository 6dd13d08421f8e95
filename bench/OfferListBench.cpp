// The offer list on 100,000 offers, for each kind of grouping column: sorting the offers
// with the list's own comparison (the order the database query delivers) and appending
// them, which opens the groups. The baseline is std::sort of the same offers' plain values.
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/ExchangeRateInfo.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>
#include <wx/init.h>

using Dravnel::Core::CatalogItem;
using Dravnel::Core::CatalogItems;
using Dravnel::Core::ExchangeRateInfo;

namespace
{

constexpr int kOffers = 100000;

struct Values
{
    double price;
    int currency;
    uint64_t mileage;
    int manufactureDate;
    wxDateTime created;
    wxString mark;
};

const std::vector<Values>& RandomValues()
{
    static const std::vector<Values> values = []
    {
        std::mt19937 random(42);
        std::uniform_real_distribution<double> price(100, 90000);
        std::uniform_int_distribution<int> currency(800, 802), year(1950, 2024), month(0, 12), mark(0, 199);
        std::uniform_int_distribution<uint64_t> mileage(0, 400000);
        std::uniform_int_distribution<long> seconds(0, 200L * 24 * 3600);
        const wxDateTime now = wxDateTime::Now();
        std::vector<Values> result(kOffers);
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

void SetUpRates()
{
    ExchangeRateInfo* rates = ExchangeRateInfo::GetInstance();
    rates->SetSystemCurrency(800);
    rates->SetRate(801, 800, 1.1);
    rates->SetRate(802, 800, 0.011);
}

/// Sorts with the list's comparison and appends every offer (descending, as the views
/// open); making and freeing the offers is not timed.
void BM_OfferListGroupAndSort(benchmark::State& state)
{
    SetUpRates();
    const auto column = static_cast<CatalogItems::SORT_BY>(state.range(0));
    CatalogItems list;
    for (auto _ : state)
    {
        state.PauseTiming();
        list.SetSortedBy(column);
        list.SetSortedAscending(false);
        list.ClearAll();
        std::vector<CatalogItem*> offers = MakeOffers();
        state.ResumeTiming();
        std::sort(offers.begin(), offers.end(),
                  [&](const CatalogItem* a, const CatalogItem* b) { return list.CompareItems(a, b) < 0; });
        for (CatalogItem* offer : offers)
            list.Add(offer);
        benchmark::DoNotOptimize(list.GetGroupCount());
    }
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
        std::vector<const Values*> rows;
        rows.reserve(values.size());
        for (const Values& v : values)
            rows.push_back(&v);
        std::sort(rows.begin(), rows.end(), [&](const Values* a, const Values* b) { return key(*a) > key(*b); });
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kOffers);
}

void BM_PlainSortPrice(benchmark::State& state)
{
    PlainSort(state, [](const Values& v) { return v.price; });
}

void BM_PlainSortMark(benchmark::State& state)
{
    PlainSort(state, [](const Values& v) { return v.mark; });
}

} // namespace

BENCHMARK(BM_PlainSortPrice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSortMark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OfferListGroupAndSort)
    ->ArgName("column")
    ->Arg(CatalogItems::SORT_DATE)
    ->Arg(CatalogItems::SORT_PRICE)
    ->Arg(CatalogItems::SORT_YEAR)
    ->Arg(CatalogItems::SORT_MILEAGE)
    ->Arg(CatalogItems::SORT_MARK)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ExchangeRateInfo::Free();
    return 0;
}
