#include "data/ArraySortedSizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/MeasureUI.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>
#include <algorithm>
#include <atomic>
#include <climits>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Dravnel::Core
{
namespace
{

/// One column of a CatalogItem row and how it is set in the offer.
struct OfferColumn
{
    const char* name;
    /// Read with the ten list columns by the list-row reader.
    bool listColumn;
    void (*read)(CatalogItem& item, int index, sqlite3_stmt* stmt);
};

// Every column in table order, so that a "SELECT CatalogItem.*" row is read by position and
// a list row is completed from the same table without the list columns.
const OfferColumn OFFER_COLUMNS[] = {
    {"catalogId", true, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetId(DataBase::GetId(i, s)); }},
    {"pageID", false, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetPageID(DataBase::GetId(i, s)); }},
    {"globalPageId", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetGlobalPageId(DataBase::GetId(i, s)); }},
    {"langID", false, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetLangID(DataBase::GetFieldInt(i, s)); }},
    {"contactId", false, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetContactId(DataBase::GetId(i, s)); }},
    {"stateTypeId", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetStateTypeId(DataBase::GetFieldInt(i, s)); }},
    {"progressStateId", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetStoredProgress(DataBase::GetFieldInt(i, s)); }},
    {"dateCreated", true,
     [](CatalogItem& item, int i, sqlite3_stmt* s)
     { item.SetDateCreated(wxDateTime(static_cast<time_t>(DataBase::GetUnixFieldDateTime(i, s)))); }},
    {"manufactureDate", true,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetManufactureDate(DataBase::GetFieldInt(i, s)); }},
    {"lastInspectionDate", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetLastInspectionDate(DataBase::GetFieldInt(i, s)); }},
    {"price", true, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetPrice(DataBase::GetFieldDouble(i, s)); }},
    {"power", false, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetPower(DataBase::GetFieldDouble(i, s)); }},
    {"mileage", true,
     [](CatalogItem& item, int i, sqlite3_stmt* s)
     { item.SetMileage(static_cast<uint64_t>(DataBase::GetFieldInt64(i, s))); }},
    {"currencyId", true,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetCurrencyId(DataBase::GetFieldInt(i, s)); }},
    {"mark", true, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetMark(DataBase::GetFieldString(i, s)); }},
    {"model", true, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetModel(DataBase::GetFieldString(i, s)); }},
    {"modelVariant", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetModelVariant(DataBase::GetFieldString(i, s)); }},
    {"fuelTypeOrGearbox", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetFuelTypeOrGearbox(DataBase::GetFieldString(i, s)); }},
    {"VAT", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s)
     { item.SetVAT(static_cast<CatalogItem::VAT>(DataBase::GetFieldInt(i, s))); }},
    {"color", false, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetColor(DataBase::GetFieldString(i, s)); }},
    {"isMetallic", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetMetallic(DataBase::GetFieldBool(i, s)); }},
    {"zipCode", true,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetZipCode(DataBase::GetFieldString(i, s)); }},
    {"phone", false, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetPhone(DataBase::GetFieldString(i, s)); }},
    {"category", true,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetCategory(DataBase::GetFieldString(i, s)); }},
    {"shortAddress", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetShortAddress(DataBase::GetFieldString(i, s)); }},
    {"vinCode", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetVinCode(DataBase::GetFieldString(i, s)); }},
    {"stateId", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s)
     { item.SetStateId(static_cast<CatalogItem::CatalogCommerceState>(DataBase::GetFieldInt(i, s))); }},
    {"image", false, [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetImage(DataBase::GetFieldString(i, s)); }},
    {"images", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetImages(DataBase::GetFieldString(i, s)); }},
    {"fullInfo", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetFullInfo(DataBase::GetFieldString(i, s)); }},
    {"detailUrls", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetDetailUrls(DataBase::GetFieldString(i, s)); }},
    {"bigImagesUrls", false,
     [](CatalogItem& item, int i, sqlite3_stmt* s) { item.SetBigImagesUrls(DataBase::GetFieldString(i, s)); }},
};

/// Sets the offer's fields from the current row: every column, or only those a list row
/// lacks, in table order from column 0.
void ReadOfferColumns(CatalogItem& item, sqlite3_stmt* stmt, bool withListColumns)
{
    int index = 0;
    for (const OfferColumn& column : OFFER_COLUMNS)
        if (withListColumns || !column.listColumn)
            column.read(item, index++, stmt);
}

/// "SELECT <the columns a list row lacks, in table order> FROM CatalogItem WHERE catalogId=".
wxString UploadSelect()
{
    wxString sql = "SELECT ";
    bool first = true;
    for (const OfferColumn& column : OFFER_COLUMNS)
    {
        if (column.listColumn)
            continue;
        if (!first)
            sql << ", ";
        sql << column.name;
        first = false;
    }
    return sql << " FROM CatalogItem WHERE catalogId=";
}

/// How many connections the reads beside the shared connection take at most.
constexpr size_t AsideReaders = 4;

/// Runs the query and hands each of its rows to `row`; false when the query cannot run or
/// stops short (a damaged page, a busy or failing disk), which leaves the rows incomplete.
bool ForEachRow(DataBase& database, const wxString& sql, const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* stmt = nullptr;
    if (!database.SelectQuery(sql, &stmt))
        return false;
    sqlite3_reset(stmt);
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    database.CloseRecordSet(stmt);
    return rc == SQLITE_DONE;
}

/// Puts an offer of the state into the lists of FillCatalogIds: the unread ones of a list are
/// also in it; other states are in none.
void AddByState(size_t id, int state, ArraySortedSizeT& visible, ArraySortedSizeT& unreadVisible,
                ArraySortedSizeT& binned, ArraySortedSizeT& unreadBinned)
{
    switch (state)
    {
    case 0:
        unreadVisible.Add(id);
        visible.Add(id);
        break;
    case 1:
        visible.Add(id);
        break;
    case 2:
        unreadBinned.Add(id);
        binned.Add(id);
        break;
    case 3:
        binned.Add(id);
        break;
    default:
        break;
    }
}

/// The rows of a GetMessageIdsAndStateQuery statement, by state: see FillCatalogIds.
bool ReadIdsAndStates(DataBase& database, const wxString& sql, ArraySortedSizeT& visible,
                      ArraySortedSizeT& unreadVisible, ArraySortedSizeT& binned, ArraySortedSizeT& unreadBinned)
{
    return ForEachRow(database, sql,
                      [&](sqlite3_stmt* stmt)
                      {
                          AddByState(DataBase::GetId(0, stmt), DataBase::GetFieldInt(1, stmt), visible, unreadVisible,
                                     binned, unreadBinned);
                      });
}

/// Reads every column of each offer row the query selects into a new offer, handed to
/// `take`; false when the query cannot run or stops short.
bool ReadOffers(DataBase& database, const wxString& sql, const std::function<void(std::unique_ptr<CatalogItem>)>& take)
{
    return ForEachRow(database, sql,
                      [&](sqlite3_stmt* stmt)
                      {
                          auto item = std::make_unique<CatalogItem>();
                          ReadOfferColumns(*item, stmt, true);
                          take(std::move(item));
                      });
}

/// The unfinished offers' select, over the ids from `first` to `last` when `last` is not 0.
wxString UnfinishedQuery(bool photos, size_t limit, size_t first = 0, size_t last = 0)
{
    // Progress bits: 1 catalog entry read, 2 detail page read, 16 unfinished (a failed
    // download, or a detail page to be read again), 64 photos not fetched yet, 128 a value's
    // picture still to read, 256 the site answered the detail page as gone (expired, not
    // found), which asking again at each start would not change, 512 (with 1 and 16) a detail
    // page refused for its size or a search budget, read again at the next starts up to a
    // bound; stateTypeId 2 is the bin. A detail page that failed is
    // tried again as one never tried: a page the site did not answer in one run is read in the next, not left unread
    // for good. An offer without its short index row is one a killed run stored half (or a repair left so): the
    // clean-up after the start deletes it, so it is not fetched for nothing.
    wxString sql = "SELECT CatalogItem.* FROM CatalogItem WHERE (stateTypeId & 2) = 0 AND "
                   "(progressStateId & 256) = 0 AND ((progressStateId & 3) = 1 OR (progressStateId & 130) = 130";
    if (photos)
        sql << " OR ((progressStateId & 2) = 2 AND (progressStateId & 80) != 0)";
    sql << ") AND EXISTS(SELECT 1 FROM ShortCatalogIndex WHERE catalogItemID = CatalogItem.catalogId)";
    if (last != 0)
        sql << wxString::Format(" AND catalogId BETWEEN %zu AND %zu", first, last);
    sql << wxString::Format(" ORDER BY catalogId DESC LIMIT %zu;", limit);
    return sql;
}

} // namespace

bool DataBaseProvider::FillCatalogIds(CombinationCriteria* node, ArraySortedSizeT& visible,
                                      ArraySortedSizeT& unreadVisible, ArraySortedSizeT& binned,
                                      ArraySortedSizeT& unreadBinned, const ArraySizeT* among)
{
    return ReadIdsAndStates(*m_database, m_queryBuilder->GetMessageIdsAndStateQuery(node, among), visible,
                            unreadVisible, binned, unreadBinned);
}

wxString DataBaseProvider::GetCatalogIdsQuery(CombinationCriteria* node) const
{
    return m_queryBuilder->GetMessageIdsQuery(node);
}

bool DataBaseProvider::FillCatalogIdsAside(const std::vector<wxString>& queries,
                                           std::vector<CatalogIdLists>& lists) const
{
    lists.clear();
    lists.resize(queries.size());
    // Joined with the offers, as FillCatalogIds reads a node, each statement would look each
    // of its offers up in the offer table, whose rows fill most of the file: at a million
    // offers every node read the whole file once more. The nodes' statements read their
    // short-index rows only, and the offers' states are read once from an index that holds
    // them; they meet here, row for row as the join gives them. A few readers at once take
    // the statements in turn, the states first.
    std::vector<std::pair<size_t, int>> states;
    std::vector<std::vector<size_t>> nodeIds(queries.size());
    const size_t statements = queries.size() + 1;
    const size_t readers = std::min<size_t>(statements, AsideReaders);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const auto read = [&]
    {
        DataBase aside(m_database->GetFileName());
        if (!aside.OpenForReading())
        {
            failed = true;
            return;
        }
        for (size_t i = next++; i < statements && !failed; i = next++)
        {
            const bool done =
                i == 0 ? ForEachRow(aside, SqlQueryBuilder::GetMessageStatesQuery(),
                                    [&](sqlite3_stmt* stmt)
                                    { states.emplace_back(DataBase::GetId(0, stmt), DataBase::GetFieldInt(1, stmt)); })
                       : ForEachRow(aside, queries[i - 1],
                                    [&](sqlite3_stmt* stmt) { nodeIds[i - 1].push_back(DataBase::GetId(0, stmt)); });
            if (!done)
                failed = true;
        }
    };
    std::vector<std::thread> others;
    for (size_t i = 1; i < readers; ++i)
        others.emplace_back(read);
    read();
    for (std::thread& other : others)
        other.join();
    if (failed)
        return false;
    std::sort(states.begin(), states.end());
    for (size_t node = 0; node < queries.size(); ++node)
    {
        CatalogIdLists& to = lists[node];
        for (size_t id : nodeIds[node])
        {
            // A short-index row whose offer row is gone joins no offer.
            const auto state = std::lower_bound(states.begin(), states.end(), std::make_pair(id, INT_MIN));
            if (state != states.end() && state->first == id)
                AddByState(id, state->second, to.visible, to.unreadVisible, to.binned, to.unreadBinned);
        }
        std::vector<size_t>().swap(nodeIds[node]);
    }
    return true;
}

bool DataBaseProvider::ShowCatalogItemsCount(CombinationCriteria* node, size_t& unreadCount, size_t& allCount)
{
    // Read into locals, so that a count whose select failed keeps the caller's value.
    size_t all = 0;
    if (!GetCount(m_queryBuilder->ShowCatalogItemsCount(node, false), all))
        return false;
    allCount = all;
    size_t unread = 0;
    if (!GetCount(m_queryBuilder->ShowCatalogItemsCount(node, true), unread))
        return false;
    unreadCount = unread;
    return true;
}

bool DataBaseProvider::ShowCatalogItems(CombinationCriteria* node, CatalogItems* items)
{
    return GetCatalogItemsShort(m_queryBuilder->ShowCatalogItems(node, items), items);
}

wxString DataBaseProvider::GetShowCatalogItemsQuery(CombinationCriteria* node, CatalogItems* items) const
{
    return m_queryBuilder->ShowCatalogItems(node, items);
}

std::unique_ptr<CatalogItem> DataBaseProvider::GetCatalogItemById(size_t catalogId)
{
    CatalogItems found;
    if (!GetCatalogItems(wxString::Format("SELECT CatalogItem.* FROM CatalogItem WHERE catalogId=%zu;", catalogId),
                         &found))
        return nullptr;
    for (size_t row = 0; row < found.GetCount(); ++row)
    {
        ItemOrGroupData* data = found[row];
        if (data->IsGroup() || !data->GetItem())
            continue;
        // Detached from its row, so that the list deletes the row but not the offer.
        std::unique_ptr<CatalogItem> item(data->GetItem()->GetCatalogItem());
        data->SetItem(nullptr);
        return item;
    }
    return nullptr;
}

bool DataBaseProvider::ReadCatalogItems(const wxString& sql,
                                        const std::function<void(std::unique_ptr<CatalogItem>)>& take)
{
    return ReadOffers(*m_database, sql, take);
}

bool DataBaseProvider::GetCatalogItems(const wxString& sql, CatalogItems* items)
{
    const MeasureUI* units = MeasureUI::GetInstance();
    return ReadCatalogItems(sql,
                            [&](std::unique_ptr<CatalogItem> item)
                            {
                                units->UpdateUICatalogItem(item.get(), false);
                                items->Add(item.release());
                            });
}

bool DataBaseProvider::GetUnfinishedCatalogItems(bool photos, size_t limit,
                                                 std::vector<std::unique_ptr<CatalogItem>>& offers)
{
    return ReadCatalogItems(UnfinishedQuery(photos, limit),
                            [&](std::unique_ptr<CatalogItem> item) { offers.push_back(std::move(item)); });
}

bool DataBaseProvider::GetUnfinishedCatalogItemsAside(bool photos, size_t limit,
                                                      std::vector<std::unique_ptr<CatalogItem>>& offers) const
{
    const wxString file = m_database->GetFileName();
    size_t last = 0;
    {
        DataBase aside(file);
        sqlite3_stmt* stmt = nullptr;
        if (!aside.OpenForReading() || !aside.SelectQuery("SELECT MAX(catalogId) FROM CatalogItem;", &stmt))
            return false;
        sqlite3_reset(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            last = DataBase::GetId(0, stmt);
        aside.CloseRecordSet(stmt);
    }
    if (last == 0)
        return true;
    // The select walks every offer: a few readers walk a range of ids each, and the newest
    // ranges' offers come first, as the one select gives them.
    const size_t span = last / AsideReaders + 1;
    std::vector<std::vector<std::unique_ptr<CatalogItem>>> parts(AsideReaders);
    std::atomic<bool> failed{false};
    const auto read = [&](size_t part)
    {
        DataBase aside(file);
        const size_t first = part * span + 1;
        if (!aside.OpenForReading() ||
            !ReadOffers(aside, UnfinishedQuery(photos, limit, first, first + span - 1),
                        [&](std::unique_ptr<CatalogItem> item) { parts[part].push_back(std::move(item)); }))
            failed = true;
    };
    std::vector<std::thread> readers;
    for (size_t part = 1; part < AsideReaders; ++part)
        readers.emplace_back(read, part);
    read(0);
    for (std::thread& reader : readers)
        reader.join();
    if (failed)
        return false;
    for (size_t part = AsideReaders; part-- > 0;)
        for (std::unique_ptr<CatalogItem>& offer : parts[part])
            if (offers.size() < limit)
                offers.push_back(std::move(offer));
    return true;
}

std::string DataBaseProvider::GetOfferIdentity(uint64_t catalogId) const
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(wxString::Format("SELECT pageID, detailUrls FROM CatalogItem WHERE catalogId=%llu;",
                                                  static_cast<unsigned long long>(catalogId)),
                                 &stmt))
        return std::string();
    sqlite3_reset(stmt);
    std::string identity;
    if (sqlite3_step(stmt) == SQLITE_ROW)
    {
        const auto* address = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        Poco::SHA2Engine digest(Poco::SHA2Engine::SHA_256);
        digest.update(std::to_string(sqlite3_column_int64(stmt, 0)) + "|" + (address ? address : ""));
        identity = Poco::DigestEngine::digestToHex(digest.digest());
    }
    m_database->CloseRecordSet(stmt);
    return identity;
}

bool DataBaseProvider::UploadCatalogItem(CatalogItem* item)
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(UploadSelect() + wxString::Format("%zu", item->GetId()), &stmt))
        return false;
    sqlite3_reset(stmt);
    if (sqlite3_step(stmt) == SQLITE_ROW)
    {
        ReadOfferColumns(*item, stmt, false);
        item->SetLoaded(true);
        MeasureUI::GetInstance()->UpdateUICatalogItem(item, false);
    }
    m_database->CloseRecordSet(stmt);
    return true;
}

bool DataBaseProvider::FillArrayCatalogIds(const wxString& sql, ArraySortedSizeT& ids)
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

} // namespace Dravnel::Core
