// The offer list statements of a page node and of a search-request node, sorted by price,
// over 100k stored offers: read into the grouped list by the provider and stepped bare,
// next to the same SQL run by the sqlite3 command-line program. The query plan is printed
// once, to show the schema's indexes at work.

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

using namespace Dravnel::Bench;

namespace
{

constexpr size_t COUNT = 100000;

StoredOffers& Offers()
{
    static StoredOffers offers(COUNT);
    return offers;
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
    size_t rows = 0;
    for (auto _ : state)
    {
        CatalogItems list;
        list.SetSortedBy(CatalogItems::SORT_PRICE);
        if (!provider.GetCatalogItemsShort(sql, &list))
            state.SkipWithError("the list query failed");
        rows = list.GetCount();
    }
    // The grouped list's rows: the offers and their price-band headers.
    state.counters["list_rows"] = static_cast<double>(rows);
}

void BM_BareStep(benchmark::State& state)
{
    const std::string sql = Statement(state.range(0) != 0).utf8_string();
    sqlite3* db = nullptr;
    sqlite3_open(Offers().File().c_str(), &db);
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
BENCHMARK(BM_BareStep)->ArgName("request")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCli)
    ->ArgName("request")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
