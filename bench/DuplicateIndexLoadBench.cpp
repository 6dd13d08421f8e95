// Filling the duplicate index from the stored index rows of 100k and 1M offers (keys per
// second), next to a bare sqlite3_step loop that reads the same columns of the same select.

#include "StoredOffers.h"
#include "data/ExistMessageHash.h"
#include "database/DataBaseProvider.h"

#include <benchmark/benchmark.h>
#include <map>

using namespace Dravnel::Bench;

namespace
{

/// The select the load builds for the bench page (identifying mark, model, price and the
/// equipment rows), written out for the baseline.
const char LOAD_SELECT[] =
    "SELECT ShortCatalogIndex.catalogItemID , indxMARK, indxMODEL, indxPRICE, CatalogIndex.valueID, "
    "CatalogIndex.digitalValue, CatalogIndex.textValue FROM ShortCatalogIndex CROSS JOIN CatalogIndex ON "
    "ShortCatalogIndex.pageID = CatalogIndex.pageID AND ShortCatalogIndex.catalogItemID = CatalogIndex.catalogItemID "
    "WHERE CatalogIndex.paramID=40 AND ShortCatalogIndex.pageID=200";

StoredOffers& Offers(size_t count)
{
    static std::map<size_t, std::unique_ptr<StoredOffers>> cache;
    std::unique_ptr<StoredOffers>& offers = cache[count];
    if (!offers)
        offers = std::make_unique<StoredOffers>(count);
    return *offers;
}

void BM_DuplicateIndexLoad(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    StoredOffers& offers = Offers(count);
    DataBaseProvider provider(wxString::FromUTF8(offers.File()));
    provider.Create(wxString::FromUTF8(offers.Folder()));
    size_t keys = 0;
    for (auto _ : state)
    {
        ExistMessageHash::Free();
        if (!provider.InitRecorsetMessageHash(offers.Page()))
            state.SkipWithError("the load failed");
        keys = ExistMessageHash::GetInstance()->GetCount(PAGE);
    }
    ExistMessageHash::Free();
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["keys_per_second"] = benchmark::Counter(
        static_cast<double>(keys) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareStepLoop(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    StoredOffers& offers = Offers(count);
    sqlite3* db = nullptr;
    sqlite3_open(offers.File().c_str(), &db);
    size_t rows = 0;
    for (auto _ : state)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, LOAD_SELECT, -1, &stmt, nullptr);
        rows = 0;
        sqlite3_int64 sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            sum += sqlite3_column_int64(stmt, 0) + sqlite3_column_int64(stmt, 1) + sqlite3_column_int64(stmt, 2) +
                   static_cast<sqlite3_int64>(sqlite3_column_double(stmt, 3)) + sqlite3_column_int64(stmt, 4);
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BareStepLoop)->Arg(100000)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DuplicateIndexLoad)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
