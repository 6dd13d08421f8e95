// The offer list statements of a page node and of a search-request node, sorted by price,
// over 1 000 000 stored offers of about a kilobyte each (750 000 of them listed on the page
// node, the others in the bin): read into the grouped list by the provider, stepped bare, and
// stepped while copying the same ten columns into plain structs (the baseline of the time
// and of the memory per row), next to the same SQL run by the sqlite3 command-line program.
// The bare loops use the page cache the program's connection uses. The query plan is
// printed once, to show the schema's indexes at work; the ratios at the end.

#include "BenchRatio.h"
#include "StoredOffers.h"
#include "data/CatalogItems.h"
#include "data/CombinationCriteria.h"
#include "data/ExchangeRateInfo.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <string>
#include <vector>

using namespace Dravnel::Bench;

namespace
{

constexpr size_t COUNT = 1000000;
/// The detail text of each stored offer: the engine stores about a kilobyte per offer.
constexpr size_t DESCRIPTION_BYTES = 1000;
/// The page cache of the program's connection, given to the bare loops too.
const char CACHE_PRAGMA[] = "PRAGMA cache_size = -65536;";

/// Heap bytes in use, large blocks the heap maps on their own included, to measure what a
/// loaded list holds.
double HeapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

StoredOffers& Offers()
{
    static StoredOffers offers(COUNT, DESCRIPTION_BYTES);
    return offers;
}

sqlite3* OpenBare()
{
    sqlite3* db = nullptr;
    sqlite3_open(Offers().File().c_str(), &db);
    sqlite3_exec(db, CACHE_PRAGMA, nullptr, nullptr, nullptr);
    return db;
}

/// A request on the bench page: mark 7 from the short row and one equipment value from
/// the full index.
SearchCriteria& Request()
{
    static std::unique_ptr<SearchCriteria> request;
    if (!request)
    {
        WebPage* page = Offers().Page();
        request = std::make_unique<SearchCriteria>(1, "bench", SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
        const Parameters& parameters = page->GetWebSite()->GetParameters();
        static ParameterValue mark(7, 0, 0.0, 0, nullptr, "7", "7", new ClassValue(wxString("7")), false, false);
        request->GetParameters().Add(new SearchCriteriaParameter(parameters[0], &mark, nullptr, 0, true));
        request->GetParameters().Add(
            new SearchCriteriaParameter(parameters[3], parameters[3]->GetValues()[3], nullptr, 3, true));
    }
    return *request;
}

wxString Statement(bool requestNode)
{
    ExchangeRateInfo::GetInstance()->SetSystemCurrency(801);
    SqlQueryBuilder builder;
    CatalogItems list;
    list.SetSortedBy(CatalogItems::SORT_PRICE);
    if (requestNode)
    {
        CombinationCriteria node(&Request());
        return builder.ShowCatalogItems(&node, &list);
    }
    CombinationCriteria node(Offers().Page());
    return builder.ShowCatalogItems(&node, &list);
}

void PrintPlan(bool requestNode)
{
    static bool printed[2] = {false, false};
    if (printed[requestNode])
        return;
    printed[requestNode] = true;
    sqlite3* db = nullptr;
    sqlite3_open(Offers().File().c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "EXPLAIN QUERY PLAN " + Statement(requestNode).utf8_string();
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::cerr << (requestNode ? "request node" : "page node") << " plan:\n";
    while (sqlite3_step(stmt) == SQLITE_ROW)
        std::cerr << "  " << reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)) << "\n";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void BM_ProviderList(benchmark::State& state)
{
    const bool requestNode = state.range(0) != 0;
    PrintPlan(requestNode);
    DataBaseProvider provider(wxString::FromUTF8(Offers().File()));
    provider.Create(wxString::FromUTF8(Offers().Folder()));
    const wxString sql = Statement(requestNode);
    size_t rows = 0, offers = 0;
    double bytes = 0.0;
    for (auto _ : state)
    {
        const double before = HeapInUse();
        CatalogItems list;
        list.SetSortedBy(CatalogItems::SORT_PRICE);
        if (!provider.GetCatalogItemsShort(sql, &list))
            state.SkipWithError("the list query failed");
        rows = list.GetCount();
        offers = rows - list.GetGroups().GetCount();
        bytes = HeapInUse() - before;
    }
    // The grouped list's rows: the offers and their price-band headers.
    state.counters["list_rows"] = static_cast<double>(rows);
    state.counters["bytes_per_row"] = offers ? bytes / static_cast<double>(offers) : 0.0;
}

/// One list row copied into plain values.
struct PlainRow
{
    size_t id;
    int64_t dateCreated;
    double price;
    int manufactureDate;
    uint64_t mileage;
    std::string mark, model, zipCode, category;
    int currencyId;
};

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

/// Baseline: the same statement stepped into a vector of plain rows, grown as rows come.
void BM_CopyingStep(benchmark::State& state)
{
    const std::string sql = Statement(state.range(0) != 0).utf8_string();
    sqlite3* db = OpenBare();
    size_t rows = 0;
    double bytes = 0.0;
    for (auto _ : state)
    {
        const double before = HeapInUse();
        std::vector<PlainRow> list;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            list.push_back({static_cast<size_t>(sqlite3_column_int64(stmt, 0)), sqlite3_column_int64(stmt, 1),
                            sqlite3_column_double(stmt, 2), sqlite3_column_int(stmt, 3),
                            static_cast<uint64_t>(sqlite3_column_int64(stmt, 4)), ColumnText(stmt, 5),
                            ColumnText(stmt, 6), ColumnText(stmt, 7), ColumnText(stmt, 8),
                            sqlite3_column_int(stmt, 9)});
        sqlite3_finalize(stmt);
        rows = list.size();
        bytes = HeapInUse() - before;
        benchmark::DoNotOptimize(list.data());
    }
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["bytes_per_row"] = rows ? bytes / static_cast<double>(rows) : 0.0;
}

void BM_BareStep(benchmark::State& state)
{
    const std::string sql = Statement(state.range(0) != 0).utf8_string();
    sqlite3* db = OpenBare();
    size_t rows = 0;
    for (auto _ : state)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
}

/// The same statement through the command-line program, output thrown away; the time
/// includes starting the program.
void BM_SqliteCli(benchmark::State& state)
{
    const std::string sqlFile = Offers().Folder() + "/list.sql";
    std::ofstream(sqlFile) << Statement(state.range(0) != 0).utf8_string() << ";\n";
    const std::string command = "sqlite3 '" + Offers().File() + "' < '" + sqlFile + "' > /dev/null";
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sqlite3 is not installed or failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

BENCHMARK(BM_ProviderList)->ArgName("request")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyingStep)->ArgName("request")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStep)->ArgName("request")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCli)
    ->ArgName("request")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter))
        return 1;
    for (const char* node : {"0", "1"})
    {
        const std::string what = std::string(node[0] == '0' ? "page" : "search-request") + " node list";
        const std::string arg = std::string("/request:") + node + "/iterations:3";
        reporter.PrintTimeRatio(what + " against the copying step loop", "BM_ProviderList" + arg,
                                "BM_CopyingStep" + arg, 2.0);
        reporter.PrintTimeRatio(what + " against the bare step loop", "BM_ProviderList" + arg, "BM_BareStep" + arg,
                                0.0);
        RatioReporter::PrintRatio(what + " memory per row against the plain rows",
                                  reporter.Counter("BM_ProviderList" + arg, "bytes_per_row"),
                                  reporter.Counter("BM_CopyingStep" + arg, "bytes_per_row"), 2.0, "bytes", 1.0);
    }
    return 0;
}
