#pragma once

// A database file in a temporary folder filled with many stored offers of one page, and the
// site that describes them, shared by the database benchmarks.

#include "data/ArraySortedSizeT.h"
#include "data/ClassValue.h"
#include "data/CommandData.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/Priority.h"
#include "data/ValueData.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "database/DataBase.h"
#include "database/DataBaseSchema.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace Dravnel::Bench
{

using namespace Dravnel::Core;

constexpr size_t PAGE = 200;
constexpr size_t GLOBAL_PAGE = 100;
/// Identifying parameters: mark (short row), model (short row), price (short row) and an
/// equipment list kept in the full index.
constexpr size_t MARK = 10, MODEL = 20, PRICE = 30, EXTRAS = 40;

/// The selects the duplicate index load runs for the bench page, written out for the bare
/// scans: the short rows of the identifying mark, model and price, and the equipment rows of
/// the full index, each in offer order (the load walks the two side by side).
inline const char* const KEY_SELECTS[] = {
    "SELECT catalogItemID, indxMARK, indxMODEL, indxPRICE FROM ShortCatalogIndex WHERE pageID=200 ORDER BY "
    "catalogItemID",
    "SELECT catalogItemID, valueID, digitalValue, textValue FROM CatalogIndex WHERE pageID=200 AND paramID=40 ORDER "
    "BY catalogItemID, ROWID"};

/// Stores `count` offers of the page (ids 1 to count) in the file, each with one short index
/// row, one equipment row and a description of `descriptionBytes` in its detail text, through
/// prepared statements in one transaction (the program's own inserts are not what is measured);
/// with `schema` the file is made with the program's schema first.
inline void FillOffers(const std::string& file, size_t count, size_t descriptionBytes, size_t page, size_t globalPage,
                       bool schema)
{
    std::string description;
    while (description.size() < descriptionBytes)
        description += "Well kept, one owner, full service history, winter tyres on rims. ";
    description.resize(descriptionBytes);
    if (schema)
    {
        DataBase made{wxString::FromUTF8(file)};
        if (!made.Open() || !made.ExecuteNonQuery(DataBaseSchema::GetScript()))
            std::fprintf(stderr, "cannot create %s\n", file.c_str());
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
    sqlite3_stmt* offer = nullptr;
    sqlite3_stmt* shortRow = nullptr;
    sqlite3_stmt* longRow = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO CatalogItem(catalogId, pageID, globalPageId, stateTypeId, progressStateId, "
        "dateCreated, price, currencyId, mark, model, modelVariant, fullInfo) VALUES(?, ?, ?, ?, 0, ?, ?, ?, "
        "'mark', 'model', 'variant', ?)",
        -1, &offer, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO ShortCatalogIndex(pageID, globalPageId, indxMARK, indxMODEL, indxPRICE, "
                       "indxChecks, indxFullText, catalogItemID) VALUES(?, ?, ?, ?, ?, 0, '', ?)",
                       -1, &shortRow, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO CatalogIndex VALUES(?, ?, ?, ?, NULL, NULL, ?)", -1, &longRow, nullptr);
    for (size_t i = 1; i <= count; ++i)
    {
        const auto id = static_cast<sqlite3_int64>(i);
        const double price = 500.0 + static_cast<double>(i * 7919 % 50000) + 0.5 * static_cast<double>(i % 2);
        sqlite3_bind_int64(offer, 1, id);
        sqlite3_bind_int64(offer, 2, page);
        sqlite3_bind_int64(offer, 3, globalPage);
        sqlite3_bind_int(offer, 4, static_cast<int>(i % 4 == 0 ? 2 : i % 2));
        sqlite3_bind_int64(offer, 5, 1700000000 + id);
        sqlite3_bind_double(offer, 6, price);
        sqlite3_bind_int(offer, 7, 800 + static_cast<int>(i % 3));
        if (description.empty())
            sqlite3_bind_null(offer, 8);
        else
            sqlite3_bind_text(offer, 8, description.c_str(), static_cast<int>(description.size()), SQLITE_STATIC);
        sqlite3_step(offer);
        sqlite3_reset(offer);

        sqlite3_bind_int64(shortRow, 1, page);
        sqlite3_bind_int64(shortRow, 2, globalPage);
        sqlite3_bind_int64(shortRow, 3, static_cast<sqlite3_int64>(i % 50));
        sqlite3_bind_int64(shortRow, 4, static_cast<sqlite3_int64>(1000 + i % 700));
        sqlite3_bind_double(shortRow, 5, price);
        sqlite3_bind_int64(shortRow, 6, id);
        sqlite3_step(shortRow);
        sqlite3_reset(shortRow);

        sqlite3_bind_int64(longRow, 1, page);
        sqlite3_bind_int64(longRow, 2, globalPage);
        sqlite3_bind_int64(longRow, 3, EXTRAS);
        sqlite3_bind_int64(longRow, 4, static_cast<sqlite3_int64>(400 + i % 8));
        sqlite3_bind_int64(longRow, 5, id);
        sqlite3_step(longRow);
        sqlite3_reset(longRow);
    }
    sqlite3_finalize(offer);
    sqlite3_finalize(shortRow);
    sqlite3_finalize(longRow);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

class StoredOffers
{
public:
    /// count offers; each with a description of descriptionBytes in its detail text (the
    /// engine stores about a kilobyte per offer), none by default.
    explicit StoredOffers(size_t count, size_t descriptionBytes = 0)
        : m_folder(std::filesystem::temp_directory_path() /
                   ("dravnel_bench_" + std::to_string(getpid()) + "_" + std::to_string(count) + "_" +
                    std::to_string(descriptionBytes))),
          m_site(MakeSite())
    {
        std::filesystem::create_directories(m_folder);
        m_file = (m_folder / "dravnel.db").string();
        m_page = m_site->GetWebPages()[0];
        Fill(count, descriptionBytes);
    }
    ~StoredOffers()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    StoredOffers(const StoredOffers&) = delete;
    StoredOffers& operator=(const StoredOffers&) = delete;

    const std::string& File() const { return m_file; }
    std::string Folder() const { return m_folder.string(); }
    WebPage* Page() const { return m_page; }
    WebSite* Site() const { return m_site.get(); }

    /// A new site that describes the stored offers, with its one page, for an owner of its own.
    static std::unique_ptr<WebSite> MakeSite()
    {
        auto site = std::make_unique<WebSite>("bench", WebSite::WEB_SITE_CLASSIFIEDS, 0, false,
                                              new Priority(Priority::PRIORITY_TYPE_NONE, 1.0), nullptr);
        BuildSite(*site);
        return site;
    }

private:
    static Parameter* AddParameter(WebSite& site, size_t id, int modelType, ParameterUI::HtmlUIType kind)
    {
        auto* ui = new ParameterUI(kind, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE, ParameterUI::COMPARE_NONE, "p",
                                   nullptr, nullptr);
        auto* parameter =
            new Parameter(Parameter::SEND_PARAMETER, static_cast<int>(id), "p", nullptr, Parameter::GE_LE, ui, nullptr);
        parameter->SetId(id);
        parameter->SetModelType(static_cast<Parameter::CarsModelType>(modelType));
        site.GetParameters().Add(parameter);
        return parameter;
    }

    static void BuildSite(WebSite& site)
    {
        site.SetId(2);
        auto* page = new WebPage("page", &site);
        page->SetId(PAGE);
        site.GetWebPages().Add(page);
        site.GetWebPageIds().Add(PAGE);
        AddParameter(site, MARK, Parameter::CMT_MARK, ParameterUI::UI_COMBOBOX);
        AddParameter(site, MODEL, Parameter::CMT_MODEL, ParameterUI::UI_COMBOBOX);
        AddParameter(site, PRICE, Parameter::CMT_PRICE, ParameterUI::UI_TEXT);
        Parameter* extras = AddParameter(site, EXTRAS, Parameter::CMT_NONE, ParameterUI::UI_CHECKLISTBOX);
        for (size_t value = 0; value < 8; ++value)
            extras->GetValues().Add(new ParameterValue(400 + value, 0, 0.0, static_cast<int>(value), nullptr, "v", "v",
                                                       new ClassValue(wxString("v")), false, false));

        auto* workflow = new WorkflowData(WorkflowData::WORKFLOW_TYPE_SEARCH, WorkflowData::WORKFLOW_ACTION_SEARCH,
                                          Priority::PRIORITY_TYPE_NORMAL, nullptr);
        workflow->GetCommands().Add(new CommandData(COMMAND_TYPE_EXTRACT_CATALOG_DATA, 1, "catalog", nullptr));
        auto* ids = new ArraySortedSizeT();
        for (size_t id : {MARK, MODEL, PRICE, EXTRAS})
            ids->Add(id);
        auto* value = new ClassValue(ClassValue::TYPE_IDS);
        value->SetIds(ids);
        auto* constant = new ValueData(nullptr, ValueData::VALUE_CONSTANT);
        constant->SetValue(value);
        workflow->GetCommands()[0]->GetValuesHashMap()["ContentParamsUIDs"] = constant;
        page->GetWorkflows().Add(workflow);
    }

    void Fill(size_t count, size_t descriptionBytes)
    {
        FillOffers(m_file, count, descriptionBytes, PAGE, GLOBAL_PAGE, true);
    }

    std::filesystem::path m_folder;
    std::string m_file;
    std::unique_ptr<WebSite> m_site;
    WebPage* m_page = nullptr;
};

/// The offers of a size and description length, written on first use and kept until the process
/// ends: a benchmark measures the same file many times.
inline StoredOffers& SharedStoredOffers(size_t count, size_t descriptionBytes = 0)
{
    static std::map<std::pair<size_t, size_t>, std::unique_ptr<StoredOffers>> cache;
    std::unique_ptr<StoredOffers>& offers = cache[{count, descriptionBytes}];
    if (!offers)
        offers = std::make_unique<StoredOffers>(count, descriptionBytes);
    return *offers;
}

/// Steps a prepared select to its end, reading every column by its stored type into sum (so
/// nothing is optimised away): the bare scan the loads are measured against. Answers the rows.
inline size_t StepReadingEveryColumn(sqlite3_stmt* stmt, sqlite3_int64& sum)
{
    size_t rows = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        for (int column = 0; column < columns; ++column)
            switch (sqlite3_column_type(stmt, column))
            {
            case SQLITE_INTEGER:
                sum += sqlite3_column_int64(stmt, column);
                break;
            case SQLITE_FLOAT:
                sum += static_cast<sqlite3_int64>(sqlite3_column_double(stmt, column));
                break;
            case SQLITE_TEXT:
                sum += sqlite3_column_bytes(stmt, column) + (sqlite3_column_text(stmt, column) ? 1 : 0);
                break;
            default:
                break;
            }
        ++rows;
    }
    return rows;
}

} // namespace Dravnel::Bench
