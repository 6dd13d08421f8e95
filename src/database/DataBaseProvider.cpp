/*
 * Puts the program's reads and writes of offers, indexes and stored web sites on top of a
 * `DataBase` connection. `Create` opens that connection and has to succeed before the other calls.
 * Calls about the state of the file are handed on, and on failure the connection's state text is
 * kept in `m_errorText` until `GetExceptionInfo` hands it out. List queries can also run on a
 * second, read-only connection that is opened at its first use. `m_asideLock` guards that
 * connection's pointer and its reopen flag, so that one thread can interrupt a read running in
 * another.
 */
#include "database/DataBaseProvider.h"

#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/Priority.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WebSites.h"
#include "database/DataBase.h"
#include "database/DataBaseSchema.h"
#include "database/SqlQueryBuilder.h"

#include <memory>
#include <set>
#include <sqlite3.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stopwatch.h>

namespace Dravnel::Core
{

DataBaseProvider::DataBaseProvider(const wxString& dbFile)
    : m_database(std::make_unique<DataBase>(dbFile)), m_queryBuilder(std::make_unique<SqlQueryBuilder>())
{
}

// When `Create` failed on `CheckWritable` this is a second `Close` on the same object, so `Close`
// has to bear being repeated.
DataBaseProvider::~DataBaseProvider() { m_database->Close(); }

bool DataBaseProvider::Create(const wxString& dataFolder)
{
    m_dataFolder = dataFolder;
    if (!m_database->Open())
    {
        m_errorText = wxString::Format(_("Cannot open the database \"%s\"."), m_database->GetFileName());
        return false;
    }
    if (m_database->CheckWritable())
        return true;
    // Taken before the close, so that the text tells what `CheckWritable` found.
    m_errorText = m_database->GetStateText();
    m_database->Close();
    return false;
}

bool DataBaseProvider::CreateDB(const wxString& sql) { return m_database->ExecuteNonQuery(sql); }

namespace
{

/// The name of the index a "CREATE INDEX IF NOT EXISTS <name> ON ..." statement makes.
wxString AddedIndexName(const char* create)
{
    // Only the length of this prefix, 27 characters, is used; the statement is not compared with
    // it. "CREATE INDEX IF NOT EXISTS idxA ON T(c)" gives "idxA", while a statement worded
    // differently, say with UNIQUE, would be cut in the wrong place.
    static const wxString start = "CREATE INDEX IF NOT EXISTS ";
    return wxString(create).Mid(start.length()).BeforeFirst(' ');
}

} // namespace

// A query that fails counts as a missing index. `AddMissingIndexes` then issues the statement
// anyway, which changes nothing if the index is there, thanks to its IF NOT EXISTS.
bool DataBaseProvider::HasIndex(const wxString& name)
{
    size_t found = 0;
    return GetCount("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name=" + DataBase::QuoteText(name),
                    found) &&
           found > 0;
}

bool DataBaseProvider::HasMissingIndexes()
{
    for (const char* index : DataBaseSchema::GetAddedIndexes())
        if (!HasIndex(AddedIndexName(index)))
            return true;
    return false;
}

// An index that fails does not stop the ones after it; the result is false if at least one could
// not be built. Indexes already present are skipped, so a repeated call tries only those still
// lacking.
bool DataBaseProvider::AddMissingIndexes()
{
    bool built = true;
    for (const char* index : DataBaseSchema::GetAddedIndexes())
    {
        const wxString name = AddedIndexName(index);
        if (HasIndex(name))
            continue;
        // On a large file this reads every offer once (seconds at a million offers): the log
        // tells where a first start after an upgrade spent its time.
        wxLogMessage("Building the index %s, which the database lacks: every offer is read once.", name);
        const wxStopWatch watch;
        if (!m_database->ExecuteNonQuery(index))
        {
            wxLogWarning("The index %s could not be built; offer lists are read without it.", name);
            built = false;
            continue;
        }
        // The stopwatch counts milliseconds: 12340 is logged as 12.3 s.
        wxLogMessage("The index %s was built in %.1f s.", name, watch.Time() / 1000.0);
    }
    return built;
}

void DataBaseProvider::OptimizeDataBase() { m_database->OptimizationDataBase(); }

bool DataBaseProvider::CheckDB()
{
    if (m_database->CheckDB())
        return true;
    m_errorText = m_database->GetStateText();
    return false;
}

bool DataBaseProvider::StartCheckDB()
{
    if (m_database->StartCheckDB())
        return true;
    m_errorText = m_database->GetStateText();
    return false;
}

bool DataBaseProvider::FinishCheckDB(const std::function<void()>& whileWaiting)
{
    if (m_database->FinishCheckDB(whileWaiting))
        return true;
    m_errorText = m_database->GetStateText();
    return false;
}

void DataBaseProvider::ReleaseCache() { m_database->Free(); }

void DataBaseProvider::WaitForFileRead(const std::function<void()>& whileWaiting)
{
    m_database->WaitForFileRead(whileWaiting);
}

// The reading connection is only marked here, not closed, because another thread may be in the
// middle of a read on it. `GetCatalogItemsShortAside` drops it at its next call. The mark is set
// whatever the outcome; after a failed recovery it costs one reopening.
bool DataBaseProvider::RecoveryDataBase(bool full, bool (*progress)(int, int))
{
    {
        // A rebuilt file is another file: the reading connection follows it.
        std::lock_guard<std::mutex> lock(m_asideLock);
        m_reopenAside = true;
    }
    if (m_database->RecoveryDB(full, progress))
        return true;
    // When the recovery fails but the state is still sound, the state text would explain nothing,
    // so `m_errorText` stays as it was.
    if (m_database->GetState() != DataBaseState::Sound)
        m_errorText = m_database->GetStateText();
    return false;
}

wxString DataBaseProvider::GetRepairLosses() const { return m_database->GetRepairLosses(); }

// Returns false in every case, so that a failed read can record its SQLite code and leave with one
// return statement.
bool DataBaseProvider::KeepReadFailure(int code)
{
    m_database->KeepReadFailure(code);
    m_errorText = m_database->GetStateText();
    return false;
}

DataBaseState DataBaseProvider::GetDataBaseState() const { return m_database->GetState(); }

void DataBaseProvider::SetProgressCallBack(int (*fn)(void*), ILoading* loading)
{
    m_database->SetProgressCallBack(fn, loading);
}

void DataBaseProvider::ResetProgressCallBack() { m_database->ResetProgressCallBack(); }

wxString DataBaseProvider::GetExceptionInfo() { return GetExceptionInfo(true); }

wxString DataBaseProvider::GetExceptionInfo(bool clear)
{
    // Copied before the clearing: with `clear` set a message is handed out once, and the next call
    // gets an empty text unless another failure came in between.
    const wxString text = m_errorText;
    if (clear)
        m_errorText.clear();
    return text;
}

// Meant for statements with one row and one column; with several rows the last one wins. `count`
// is 0 whenever the result is false.
bool DataBaseProvider::GetCount(const wxString& sql, size_t& count)
{
    count = 0;
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(sql, &stmt))
        return false;
    // `SelectQuery` has already stepped onto the first row. The reset goes back before it; without
    // it the loop's first step would pass the only row of a COUNT and leave 0.
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        count = DataBase::GetId(0, stmt);
    m_database->CloseRecordSet(stmt);
    return true;
}

// A failed query reads as 0 here, as its result is dropped.
size_t DataBaseProvider::GetCriteriaCount()
{
    size_t count = 0;
    GetCount("SELECT COUNT(*) FROM SearchCriteria WHERE parentId = 0;", count);
    return count;
}

// Ids are appended: what `ids` held before the call stays in front.
bool DataBaseProvider::FillArrayCatalogIds(const wxString& sql, ArraySizeT& ids)
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(sql, &stmt))
        return false;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        ids.Add(DataBase::GetId(0, stmt));
    m_database->CloseRecordSet(stmt);
    return true;
}

namespace
{

/// The list-row reader of `GetCatalogItemsShort` over a connection; false when the statement
/// cannot run. complete tells whether it got past its last row (not when it failed or was
/// interrupted on the way).
bool ReadListRows(DataBase& database, const wxString& sql, CatalogItems* items, bool& complete)
{
    // Set first, so that the early return leaves it false too.
    complete = false;
    sqlite3_stmt* stmt = nullptr;
    if (!database.SelectQuery(sql, &stmt))
        return false;
    // The rows are read from the step SelectQuery took: a list is sorted by the statement,
    // and a reset would throw that sort away and have the next step sort every row again.
    wxString text;
    // `sqlite3_data_count` gives the number of columns while the statement stands on a row and 0
    // when it does not. An empty list thus skips the loop, and otherwise the next step is taken
    // only after the current row has been read.
    int rc = sqlite3_data_count(stmt) > 0 ? SQLITE_ROW : SQLITE_DONE;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt))
    {
        // The pointer owns the offer until the list takes it, so an exception from a setter leaks
        // nothing.
        auto item = std::make_unique<CatalogItem>();
        item->SetId(DataBase::GetId(0, stmt));
        item->SetDateCreated(wxDateTime(static_cast<time_t>(DataBase::GetUnixFieldDateTime(1, stmt))));
        item->SetPrice(DataBase::GetFieldDouble(2, stmt));
        item->SetManufactureDate(DataBase::GetFieldInt(3, stmt));
        item->SetMileage(DataBase::GetFieldUInt(4, stmt));
        DataBase::GetFieldString(5, stmt, text);
        item->SetMark(text);
        DataBase::GetFieldString(6, stmt, text);
        item->SetModel(text);
        DataBase::GetFieldString(7, stmt, text);
        item->SetZipCode(text);
        DataBase::GetFieldString(8, stmt, text);
        item->SetCategory(text);
        item->SetCurrencyId(DataBase::GetFieldInt(9, stmt));
        // The rest of the row is read when the offer is shown.
        item->SetLoaded(false);
        items->Add(item.release());
    }
    database.CloseRecordSet(stmt);
    // If a read is interrupted after 300 rows, `rc` is SQLITE_INTERRUPT: `complete` stays false,
    // the function still returns true and the 300 offers remain in `items`.
    complete = rc == SQLITE_DONE;
    return true;
}

} // namespace

bool DataBaseProvider::GetCatalogItemsShort(const wxString& sql, CatalogItems* items)
{
    bool complete = false;
    return ReadListRows(*m_database, sql, items, complete);
}

// Reads the list on the second connection, opening it when there is none yet or when a recovery
// has marked it. Unlike `GetCatalogItemsShort` it answers false for a read that broke off; `items`
// may then hold part of the list, which the caller must not take for the whole.
bool DataBaseProvider::GetCatalogItemsShortAside(const wxString& sql, CatalogItems* items)
{
    DataBase* aside = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_asideLock);
        if (m_reopenAside)
        {
            // Done under the lock, so that `InterruptReadAside` cannot be using the connection
            // while it is destroyed.
            m_aside.reset();
            m_reopenAside = false;
        }
        if (!m_aside)
        {
            m_aside = std::make_unique<DataBase>(m_database->GetFileName());
            if (!m_aside->OpenForReading())
            {
                m_aside.reset();
                return false;
            }
        }
        // The pointer is copied out and the lock released before the read. Held during the read,
        // the lock would make `InterruptReadAside` wait for the very read it is to stop.
        aside = m_aside.get();
    }
    // Only this thread closes the connection (above, at its next read), so it outlives the read.
    bool complete = false;
    return ReadListRows(*aside, sql, items, complete) && complete;
}

void DataBaseProvider::InterruptReadAside()
{
    // Keeps `m_aside` from being reset between the test and the call. Before the first read aside
    // there is no connection and nothing happens.
    std::lock_guard<std::mutex> lock(m_asideLock);
    if (m_aside)
        m_aside->Interrupt();
}

void DataBaseProvider::UpdatePaths(const wxString& oldPath, const wxString& newPath)
{
    const wxString from = DataBase::QuoteText(oldPath);
    const wxString to = DataBase::QuoteText(newPath);
    // There is no WHERE, so every row is rewritten, and `replace` changes each occurrence in the
    // text, not just a leading one: with "/a" to "/b", "/a/1.jpg;/a/2.jpg" becomes
    // "/b/1.jpg;/b/2.jpg".
    m_database->ExecuteNonQuery("UPDATE CatalogItem SET image = replace(image, " + from + ", " + to +
                                "), images = replace(images, " + from + ", " + to + ");");
}

// Adds one site with its visible pages for the language; false, with `sites` untouched, when no
// row is stored for it.
bool DataBaseProvider::FillOfflineData(WebSites& sites, int langId)
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(wxString::Format("SELECT name, siteId FROM OffLineSite WHERE langID=%d;", langId),
                                 &stmt))
        return false;
    sqlite3_reset(stmt);
    if (sqlite3_step(stmt) != SQLITE_ROW)
    {
        m_database->CloseRecordSet(stmt);
        return false;
    }
    auto site = std::make_unique<WebSite>(DataBase::GetFieldString(0, stmt), WebSite::WEB_SITE_GLOBAL, 0, false,
                                          new Priority(Priority::PRIORITY_TYPE_NONE, 1.0), nullptr);
    site->SetId(DataBase::GetId(1, stmt));
    site->SetLangId(langId);
    m_database->CloseRecordSet(stmt);
    // Its result is not known here: if the pages cannot be read, the site is still added, without
    // pages.
    FillOfflinePages(*site, langId);
    sites.Add(site.release());
    return true;
}

bool DataBaseProvider::GetOfflineLanguages(std::vector<int>& languages)
{
    // Language ids are small numbers, read as the id lists are.
    ArraySizeT ids;
    // The language with the highest rowid comes first: rows 1, 2 and 3 with languages 5, 7 and 5
    // give 5, then 7.
    if (!FillArrayCatalogIds("SELECT langID FROM OffLineSite GROUP BY langID ORDER BY MAX(rowid) DESC;", ids))
        return false;
    for (size_t id : ids)
        languages.push_back(static_cast<int>(id));
    return true;
}

void DataBaseProvider::FillOfflinePages(WebSite& site, int langId)
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(
            wxString::Format(
                "SELECT isHidden, name, pageId, iconsTypeId, groupsTypeId FROM OffLinePage WHERE langID=%d", langId),
            &stmt))
        return;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        // Hidden rows are pages that the last `UpdateOfflineData` did not find in the site.
        if (DataBase::GetFieldBool(0, stmt))
            continue;
        auto page = std::make_unique<WebPage>(DataBase::GetFieldString(1, stmt), &site);
        page->SetId(DataBase::GetId(2, stmt));
        page->SetIconType(DataBase::GetFieldInt(3, stmt));
        page->SetGroupType(DataBase::GetFieldInt(4, stmt));
        // Has to come before the release below, which empties `page`. Ids and pages are added in
        // pairs, so the two lists match in order.
        site.GetWebPageIds().Add(page->GetId());
        site.GetWebPages().Add(page.release());
    }
    m_database->CloseRecordSet(stmt);
}

// Stores the first global site of the list for its language; other sites are ignored, and without
// a global one nothing is written. Pages the site no longer has keep their rows and stay hidden.
void DataBaseProvider::UpdateOfflineData(WebSites& sites)
{
    const WebSite* site = nullptr;
    for (const WebSite* candidate : sites)
        if (candidate->GetType() == WebSite::WEB_SITE_GLOBAL)
        {
            site = candidate;
            break;
        }
    if (!site)
        return;

    // The whole copy is written as one transaction: pages are first all marked hidden and
    // then shown again one by one, so a write that failed half way would hide pages the
    // site still has. Existence is read before the batch; a page id met twice in the site
    // is an update the second time, as the first occurrence is inserted by then.
    const size_t siteId = site->GetId();
    const int langId = site->GetLangId();
    const wxString siteName = DataBase::QuoteText(site->GetName());
    wxString sql;
    // An existing row is updated rather than replaced, which keeps its rowid and so the language's
    // place in `GetOfflineLanguages`.
    if (m_database->IsExist(
            wxString::Format("SELECT 1 FROM OffLineSite WHERE siteId = %zu AND langID=%d;", siteId, langId)))
        sql << wxString::Format("UPDATE OffLineSite SET name=%s WHERE siteId = %zu AND langID=%d;\n", siteName, siteId,
                                langId);
    else
        sql << wxString::Format("INSERT INTO OffLineSite VALUES(%zu, %d, %s);\n", siteId, langId, siteName);
    sql << wxString::Format("UPDATE OffLinePage SET isHidden=1 WHERE langID=%d;\n", langId);

    std::set<size_t> written;
    for (const WebPage* page : site->GetWebPages())
    {
        const size_t pageId = page->GetId();
        const wxString pageName = DataBase::QuoteText(page->GetName());
        // With page ids 4, 9, 4 and only 9 stored, 4 is inserted, 9 updated, and the second 4
        // updated without a query, because `insert` reports it as already in the set.
        const bool exists = !written.insert(pageId).second ||
                            m_database->IsExist(wxString::Format(
                                "SELECT 1 FROM OffLinePage WHERE pageId = %zu AND langID=%d;", pageId, langId));
        if (exists)
            sql << wxString::Format("UPDATE OffLinePage SET iconsTypeId=%d, groupsTypeId=%d, isHidden=0, name=%s "
                                    "WHERE pageId = %zu AND langID=%d;\n",
                                    page->GetIconType(), page->GetGroupType(), pageName, pageId, langId);
        else
            sql << wxString::Format("INSERT INTO OffLinePage VALUES(%zu, %d, %d, %d, 0, %s);\n", pageId, langId,
                                    page->GetIconType(), page->GetGroupType(), pageName);
    }
    m_database->ExecuteNonQuery(sql);
}

} // namespace Dravnel::Core
