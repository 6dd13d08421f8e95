// Offers stored per second by the catalog-page insert (pages of 20 and 50 offers, each with
// its short row, two full-index rows and its detail text, in the provider's two
// transactions), next to raw prepared sqlite3 inserts of the same rows in one transaction
// per page over a connection with the same pragmas. The ratio is printed at the end.

#include "StoredOffers.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"
#include "database/DataBaseProvider.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

using namespace Dravnel::Bench;

namespace
{

/// Offers per second of each kind of insert, by page size.
std::map<int64_t, double> g_provider;
// Keyed by page size like g_provider, so that main can pair the two rates of the same size.
std::map<int64_t, double> g_raw;

// Run one by one on the raw connection before its statements are prepared. The journal and
// synchronous modes largely decide what a commit costs, so a difference from the provider's
// connection would distort the ratio.
const char* const PRAGMAS[] = {"PRAGMA default_cache_size = 4000000;",
                               "PRAGMA cache_size = 4000000;",
                               "PRAGMA count_changes = OFF;",
                               "PRAGMA temp_store = 2;",
                               "PRAGMA journal_mode = WAL;",
                               "PRAGMA synchronous = NORMAL;",
                               "PRAGMA page_size = 32768;"};

/// One catalog page of new offers as the extraction command hands it over.
std::vector<std::unique_ptr<CatalogItem>> MakePage(const StoredOffers& offers, size_t size, size_t serial)
{
    const Parameters& parameters = offers.Site()->GetParameters();
    // The full-index rows take their values from this parameter, which needs at least eight of
    // them.
    const Parameter* extras = parameters[3];
    std::vector<std::unique_ptr<CatalogItem>> page;
    for (size_t i = 0; i < size; ++i)
    {
        // A number that no other offer of the run has, as long as `serial` grows by one per page:
        // page 2 of size 20 starts at 40, so its offer 5 gets 45. Date, price, mileage and index
        // values are derived from it.
        const size_t n = serial * size + i;
        auto item = std::make_unique<CatalogItem>();
        item->SetPageID(PAGE);
        item->SetGlobalPageId(GLOBAL_PAGE);
        item->SetLangID(1);
        item->SetDateCreated(wxDateTime(static_cast<time_t>(1700000000 + n)));
        // Prices go from 500 to 50499 and would repeat after 50000 offers; the 400 pages of 50
        // offers in a run make 20000.
        item->SetPrice(500.0 + static_cast<double>(n % 50000));
        item->SetPower(85000.0);
        item->SetMileage(120000 + n);
        item->SetCurrencyId(801);
        // This is 32179, from which division by 16 gives back 2011 and the remainder 3.
        item->SetManufactureDate(2011 * 16 + 3);
        item->SetMark("Volkswagen");
        item->SetModel("Golf");
        // The apostrophe would end a text literal early if the value were pasted into SQL without
        // quoting.
        item->SetModelVariant("1.6 TDI Comfortline, it's fine");
        item->SetZipCode("10115");
        item->SetPhone("+4930123456,+49170123456");
        item->SetCategory("Limousine");
        item->SetShortAddress("Berlin");
        item->SetImages("0;;/home/user/photos/;a,b,c,d");
        item->SetDetailUrls("https://example.invalid/offer/123456");
        auto* row = new ShortIndexStruct();
        // 50 different marks and 700 different models, so the indexed values repeat as well as
        // vary.
        row->indxMARK = static_cast<int64_t>(n % 50);
        row->indxMODEL = static_cast<int64_t>(1000 + n % 700);
        row->indxPRICE = item->GetPrice();
        row->indxZIP = "10115";
        row->indxPHONE1 = "4930123456";
        item->SetShortIndex(row);
        // The two values differ for every n, since 3 is not a multiple of 8: n = 6 gives 6 and 1.
        // Each offer therefore gets two distinct full-index rows.
        for (size_t value : {n % 8, (n + 3) % 8})
            item->GetIndexs()->Add(new SearchCriteriaParameter(extras, extras->GetValues()[value], nullptr, 0, true));
        page.push_back(std::move(item));
    }
    return page;
}

void BM_CatalogPageInsert(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    StoredOffers offers(0);
    DataBaseProvider provider(wxString::FromUTF8(offers.File()));
    provider.Create(wxString::FromUTF8(offers.Folder()));
    // Grows through the whole run, so that each iteration inserts offers not seen before.
    size_t serial = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto page = MakePage(offers, size, serial++);
        // The batch holds plain pointers to offers that `page` owns. It is declared later and so
        // goes first.
        ArrayCatalogs batch;
        for (auto& item : page)
            batch.Add(item.get());
        state.ResumeTiming();
        // A separate stopwatch around the insert alone. The library's clock is still running when
        // the batch and the page are freed at the end of the iteration; the ratio printed by main
        // comes from this stopwatch.
        const auto start = std::chrono::steady_clock::now();
        if (!provider.AddCatalogItems(batch))
            state.SkipWithError("the insert failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // 400 iterations with pages of 20 make 8000 offers; stored in 0.5 s, that is 16000 offers per
    // second.
    const double stored = static_cast<double>(size) * static_cast<double>(state.iterations());
    g_provider[state.range(0)] = stored / seconds;
    state.counters["offers_per_second"] = benchmark::Counter(stored, benchmark::Counter::kIsRate);
}

/// Binds the values of one offer's rows the way the provider writes them.
struct RawStatements
{
    // The three statements are prepared once per run by the caller, reused for each row and
    // finalized by the caller.
    sqlite3_stmt* offer = nullptr;
    sqlite3_stmt* shortRow = nullptr;
    sqlite3_stmt* longRow = nullptr;

    // Writes the offer, then its short row, then its full-index rows, because the latter two need
    // the id of the first. The INSERT statements name no columns, so the order of the binds has to
    // be the column order of the tables: 32 values for the offer and 45 for the short row.
    void Insert(sqlite3* db, const CatalogItem& item, const std::string& fullInfo)
    {
        const auto text = [](sqlite3_stmt* stmt, int column, const wxString& value)
        {
            // The UTF-8 buffer dies when the lambda returns, long before the statement is stepped,
            // so SQLITE_TRANSIENT makes SQLite take its own copy.
            const wxScopedCharBuffer bytes = value.utf8_str();
            sqlite3_bind_text(stmt, column, bytes.data(), static_cast<int>(bytes.length()), SQLITE_TRANSIENT);
        };
        int c = 1;
        // A null in the first column leaves the choice of the id to SQLite; it is read back after
        // the step.
        sqlite3_bind_null(offer, c++);
        sqlite3_bind_int64(offer, c++, static_cast<sqlite3_int64>(item.GetPageID()));
        sqlite3_bind_int64(offer, c++, static_cast<sqlite3_int64>(item.GetGlobalPageId()));
        sqlite3_bind_int(offer, c++, item.GetLangID());
        sqlite3_bind_int(offer, c++, 0);
        sqlite3_bind_int(offer, c++, item.GetStateTypeId());
        sqlite3_bind_int(offer, c++, item.GetProgressStateId());
        sqlite3_bind_int64(offer, c++, item.GetDateCreated().GetTicks());
        sqlite3_bind_int(offer, c++, item.GetManufactureDate());
        sqlite3_bind_int(offer, c++, item.GetLastInspectionDate());
        sqlite3_bind_double(offer, c++, item.GetPrice());
        sqlite3_bind_double(offer, c++, item.GetPower());
        sqlite3_bind_int64(offer, c++, static_cast<sqlite3_int64>(item.GetMileage()));
        sqlite3_bind_int(offer, c++, item.GetCurrencyId());
        for (const wxString* value :
             {&item.GetMark(), &item.GetModel(), &item.GetModelVariant(), &item.GetFuelTypeOrGearbox()})
            text(offer, c++, *value);
        sqlite3_bind_int(offer, c++, item.GetVAT());
        text(offer, c++, item.GetColor());
        sqlite3_bind_int(offer, c++, item.IsMetallic() ? 1 : 0);
        for (const wxString* value :
             {&item.GetZipCode(), &item.GetPhone(), &item.GetCategory(), &item.GetShortAddress(), &item.GetVinCode()})
            text(offer, c++, *value);
        sqlite3_bind_int(offer, c++, item.GetStateId());
        text(offer, c++, item.GetImage());
        text(offer, c++, item.GetImages());
        // SQLITE_STATIC avoids copying the long text. The caller's string must therefore stay
        // unchanged until the statement has been stepped, which holds because it lives in a vector
        // for the whole page.
        sqlite3_bind_text(offer, c++, fullInfo.data(), static_cast<int>(fullInfo.size()), SQLITE_STATIC);
        text(offer, c++, item.GetDetailUrls());
        text(offer, c++, item.GetBigImagesUrls());
        sqlite3_step(offer);
        // A stepped statement has to be reset before new values can be bound to it for the next
        // offer.
        sqlite3_reset(offer);
        // Read at once, because the inserts below would replace the connection's last row id with
        // their own.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);

        // Dereferenced without a test, so the item must have a short index; MakePage gives one to
        // each offer.
        const ShortIndexStruct& row = *item.GetShortIndex();
        // SQLite numbers its parameters from 1, and this statement starts its own count.
        c = 1;
        sqlite3_bind_int64(shortRow, c++, static_cast<sqlite3_int64>(item.GetPageID()));
        sqlite3_bind_int64(shortRow, c++, static_cast<sqlite3_int64>(item.GetGlobalPageId()));
        for (int64_t value : {row.indxMARK, row.indxMODEL})
            sqlite3_bind_int64(shortRow, c++, value);
        text(shortRow, c++, row.indxMODELVARIANT);
        sqlite3_bind_int64(shortRow, c++, row.indxCATEGORY);
        sqlite3_bind_int(shortRow, c++, row.indxMANUFACTUREDATE);
        sqlite3_bind_int64(shortRow, c++, row.indxMILEAGE);
        sqlite3_bind_int64(shortRow, c++, row.indxPOWER);
        sqlite3_bind_double(shortRow, c++, row.indxPRICE);
        for (int64_t value : {row.indxLIFTINGCAPACITY, row.indxLIFTINGHEIGHT, row.indxINSTALLATIONHEIGHT,
                              row.indxCUBICCAPACITY, row.indxCURRENCY, row.indxVAT, row.indxFUELTYPE, row.indxGEARBOX,
                              row.indxSELLERTYPE, row.indxFILTER_SELLERE_TYPE})
            sqlite3_bind_int64(shortRow, c++, value);
        for (const wxString* value : {&row.indxCOUNTRY, &row.indxZIP, &row.indxVIN})
            text(shortRow, c++, *value);
        for (int64_t value : {row.indxCLIMATCONTROL, row.indxDOORCOUNT, row.indxSEATCOUNT, row.indxBODYCOLOR,
                              row.indxEUROCLASS, row.indxEMISSIONSSTICKER, row.indxAIRBAGS})
            sqlite3_bind_int64(shortRow, c++, value);
        for (const wxString* value :
             {&row.indxURL, &row.indxMAIL, &row.indxSKYPE, &row.indxAOL, &row.indxMSN, &row.indxICQ, &row.indxMOBILE1,
              &row.indxMOBILE2, &row.indxPHONE1, &row.indxPHONE2, &row.indxFAX1, &row.indxFAX2})
            text(shortRow, c++, *value);
        sqlite3_bind_int64(shortRow, c++, row.indxChecks);
        text(shortRow, c++, row.indxFullText);
        // The last of the 45 values ties the short row to its offer.
        sqlite3_bind_int64(shortRow, c++, id);
        sqlite3_step(shortRow);
        sqlite3_reset(shortRow);

        for (const SearchCriteriaParameter* entry : *item.GetIndexs())
        {
            sqlite3_bind_int64(longRow, 1, static_cast<sqlite3_int64>(item.GetPageID()));
            sqlite3_bind_int64(longRow, 2, static_cast<sqlite3_int64>(item.GetGlobalPageId()));
            sqlite3_bind_int64(longRow, 3, static_cast<sqlite3_int64>(EXTRAS));
            sqlite3_bind_int64(longRow, 4, static_cast<sqlite3_int64>(entry->GetValue()->GetId()));
            // Parameter 5 fills the seventh column, since the statement writes NULL into the fifth
            // and sixth itself.
            sqlite3_bind_int64(longRow, 5, id);
            sqlite3_step(longRow);
            sqlite3_reset(longRow);
        }
    }
};

void BM_RawPreparedInsert(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    StoredOffers offers(0);
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE this opens the file that StoredOffers provides and does not make
    // an empty database if it is absent.
    sqlite3_open_v2(offers.File().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    for (const char* pragma : PRAGMAS)
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    RawStatements raw;
    sqlite3_prepare_v2(
        db, "INSERT INTO CatalogItem VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
        &raw.offer, nullptr);
    std::string shortInsert = "INSERT INTO ShortCatalogIndex VALUES (?";
    // One placeholder is already in the text and the loop adds 44, which gives the 45 values that
    // RawStatements::Insert binds.
    for (int i = 1; i < 45; ++i)
        shortInsert += ",?";
    shortInsert += ")";
    sqlite3_prepare_v2(db, shortInsert.c_str(), -1, &raw.shortRow, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO CatalogIndex VALUES (?, ?, ?, ?, NULL, NULL, ?)", -1, &raw.longRow, nullptr);

    // The same detail text the provider writes for these offers.
    DataBaseProvider texts(wxString::FromUTF8(offers.File()));
    size_t serial = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto page = MakePage(offers, size, serial++);
        std::vector<std::string> fullInfo;
        for (auto& item : page)
        {
            // The texts are made while the clock is paused, so the raw side is charged for storing
            // them and not for building them.
            texts.FillFullInfo(item.get());
            fullInfo.push_back(std::string(item->GetFullInfo().utf8_str()));
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // One transaction for the whole page: 20 offers with a short row and two full-index rows
        // each are 80 rows for a single commit. Without it each statement would commit on its own.
        sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
        for (size_t i = 0; i < page.size(); ++i)
            raw.Insert(db, *page[i], fullInfo[i]);
        if (sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("the raw insert failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so they
    // go first.
    sqlite3_finalize(raw.offer);
    sqlite3_finalize(raw.shortRow);
    sqlite3_finalize(raw.longRow);
    sqlite3_close(db);
    const double stored = static_cast<double>(size) * static_cast<double>(state.iterations());
    g_raw[state.range(0)] = stored / seconds;
    state.counters["offers_per_second"] = benchmark::Counter(stored, benchmark::Counter::kIsRate);
}

// The fixed 400 iterations make both sides store the same number of offers, 8000 or 20000, into
// tables that grow alike. Real time is used because CPU time would leave out waiting for the disk.
BENCHMARK(BM_RawPreparedInsert)->Arg(20)->Arg(50)->Iterations(400)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CatalogPageInsert)->Arg(20)->Arg(50)->Iterations(400)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is a mistyped or foreign
    // argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [size, rate] : g_provider)
    {
        // A benchmark filter may have left out the raw side. Such a size is skipped, as is a rate
        // of zero, by which the ratio below would divide.
        const auto raw = g_raw.find(size);
        if (raw == g_raw.end() || rate <= 0.0)
            continue;
        // With 30000 raw and 20000 catalog-page offers per second the last figure is 1.50x, within
        // the goal.
        std::printf("page of %lld offers: catalog-page insert %.0f offers/s, raw prepared %.0f offers/s, raw is "
                    "%.2fx faster (goal: at most 2x)\n",
                    static_cast<long long>(size), rate, raw->second, raw->second / rate);
    }
    return 0;
}
