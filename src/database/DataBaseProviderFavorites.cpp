#include "data/ArrayFavoriteFolders.h"
#include "data/ArraySizeT.h"
#include "data/ArraySortedSizeT.h"
#include "data/FavoriteFolder.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"

#include <memory>
#include <unordered_map>
#include <vector>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// A folder as read, before its parent is known; parent id 0 for a top folder.
struct FolderRow
{
    std::unique_ptr<FavoriteFolder> folder;
    size_t parentId;
};

/// Sets every folder's parent and appends the folders to the list in row order, which is
/// the list's sort order. A folder whose parent row is missing would otherwise drop out of
/// the tree with all it holds: it goes under the first top folder, at its sorted place.
void AttachFolders(std::vector<FolderRow>& rows, ArrayFavoriteFolders& folders)
{
    std::unordered_map<size_t, FavoriteFolder*> byId;
    FavoriteFolder* top = nullptr;
    for (const FolderRow& row : rows)
    {
        byId.emplace(row.folder->GetId(), row.folder.get());
        if (row.parentId == 0 && !top)
            top = row.folder.get();
    }

    const size_t first = folders.GetCount();
    std::vector<FavoriteFolder*> orphans;
    for (FolderRow& row : rows)
    {
        FavoriteFolder* folder = row.folder.release();
        if (row.parentId != 0)
        {
            const auto parent = byId.find(row.parentId);
            if (parent == byId.end() || parent->second == folder)
            {
                wxLogWarning("The favourite folder %zu has no parent folder %zu: it is shown under the top folder.",
                             folder->GetId(), row.parentId);
                folder->SetParent(top);
                orphans.push_back(folder);
                continue;
            }
            folder->SetParent(parent->second);
        }
        folders.Add(folder);
    }
    for (FavoriteFolder* orphan : orphans)
        folders.Insert(orphan, FavoriteFolder::IndexOf(folders, orphan, first));
}

} // namespace

bool DataBaseProvider::LoadFavoriteFolders(ArrayFavoriteFolders* folders)
{
    sqlite3_stmt* stmt = nullptr;
    if (!folders || !m_database->SelectQuery("SELECT ROWID,* FROM FavoriteFolders ORDER BY parentID, ROWID;", &stmt))
        return false;
    std::vector<FolderRow> rows;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        auto folder = std::make_unique<FavoriteFolder>();
        folder->SetId(DataBase::GetId(0, stmt));
        folder->SetName(DataBase::GetFieldString(2, stmt));
        folder->SetNotes(DataBase::GetFieldString(3, stmt));
        // The top folder's NULL parent reads as 0.
        rows.push_back({std::move(folder), DataBase::GetId(1, stmt)});
    }
    m_database->CloseRecordSet(stmt);
    AttachFolders(rows, *folders);
    return true;
}

bool DataBaseProvider::AddNewFavoriteFolder(FavoriteFolder* folder)
{
    if (!folder)
        return false;
    // A second top folder could never be deleted, and the tree has one root.
    if (!folder->GetParent())
    {
        wxLogError("The favourite folder \"%s\" has no parent folder and is not stored.", folder->GetName());
        return false;
    }
    const wxString sql = wxString::Format("INSERT INTO FavoriteFolders VALUES(%zu, ", folder->GetParent()->GetId()) +
                         DataBase::QuoteText(folder->GetName()) + ", " + DataBase::QuoteText(folder->GetNotes()) + ");";
    // Held until the new ROWID is read, so that it is the id of this insert.
    wxCriticalSectionLocker lock(m_database->GetSection());
    int64_t id = 0;
    if (!m_database->ExecuteNonQuery(sql, id))
        return false;
    folder->SetId(static_cast<size_t>(id));
    return true;
}

bool DataBaseProvider::UpdateFavoriteFolder(FavoriteFolder* folder)
{
    if (!folder)
        return false;
    // An update of no row would succeed; the caller must learn that nothing was saved.
    if (!m_database->IsExist(wxString::Format("SELECT 1 FROM FavoriteFolders WHERE ROWID = %zu;", folder->GetId())))
    {
        wxLogError("The favourite folder %zu is not stored: \"%s\" is not saved.", folder->GetId(), folder->GetName());
        return false;
    }
    return m_database->ExecuteNonQuery("UPDATE FavoriteFolders SET name=" + DataBase::QuoteText(folder->GetName()) +
                                       ", notes=" + DataBase::QuoteText(folder->GetNotes()) +
                                       wxString::Format(" WHERE ROWID = %zu;", folder->GetId()));
}

std::unique_ptr<FavoriteFolder> DataBaseProvider::GetFavoriteFolder(size_t folderId)
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(
            wxString::Format("SELECT name, notes FROM FavoriteFolders WHERE ROWID = %zu;", folderId), &stmt))
        return nullptr;
    std::unique_ptr<FavoriteFolder> folder;
    sqlite3_reset(stmt);
    if (sqlite3_step(stmt) == SQLITE_ROW)
    {
        folder = std::make_unique<FavoriteFolder>();
        folder->SetId(folderId);
        folder->SetName(DataBase::GetFieldString(0, stmt));
        folder->SetNotes(DataBase::GetFieldString(1, stmt));
    }
    m_database->CloseRecordSet(stmt);
    return folder;
}

bool DataBaseProvider::ClearFavoriteFolder(const ArrayFavoriteFolders& folders)
{
    if (folders.IsEmpty())
        return false;
    return m_database->ExecuteNonQuery("DELETE FROM FavoriteCatalogItem WHERE folderID IN(" +
                                       m_queryBuilder->GenarateINListIds(folders) + ");");
}

bool DataBaseProvider::DeleteFavoriteFolder(const ArrayFavoriteFolders& folders)
{
    ArraySizeT removable;
    for (const FavoriteFolder* folder : folders)
        if (folder->GetParent())
            removable.Add(folder->GetId());
    // Clearing the links first and failing afterwards would leave the caller believing
    // they are still there: links and folders go in one transaction, or nothing does.
    if (removable.IsEmpty())
        return false;
    return m_database->ExecuteNonQuery(
        "DELETE FROM FavoriteCatalogItem WHERE folderID IN(" + m_queryBuilder->GenarateINListIds(folders) +
        ");\nDELETE FROM FavoriteFolders WHERE ROWID IN(" + m_queryBuilder->GenarateINListIds(removable) + ");");
}

bool DataBaseProvider::MarkCatalogItemAsFavorite(size_t catalogId, FavoriteFolder* folder)
{
    if (!folder)
        return false;
    // The unique index on (offer, folder) refuses a second link of the same pair.
    return m_database->ExecuteNonQuery(
        wxString::Format("INSERT INTO FavoriteCatalogItem VALUES (%zu, %zu)", folder->GetId(), catalogId));
}

bool DataBaseProvider::DeleteFavoriteCatalogItems(const ArraySizeT* catalogIds)
{
    if (!catalogIds || catalogIds->IsEmpty())
        return false;
    return m_database->ExecuteNonQuery("DELETE FROM FavoriteCatalogItem WHERE catalogItemID IN(" +
                                       m_queryBuilder->GenarateINListIds(catalogIds) + ");");
}

bool DataBaseProvider::ShowCountFavorite(const ArrayFavoriteFolders& folders, size_t& count)
{
    if (folders.IsEmpty())
        return true;
    return GetCount("SELECT COUNT(*) FROM (SELECT DISTINCT catalogItemID FROM FavoriteCatalogItem WHERE folderID IN(" +
                        m_queryBuilder->GenarateINListIds(folders) + "));",
                    count);
}

void DataBaseProvider::FillFavoriteIds(ArraySortedSizeT& ids)
{
    FillArrayCatalogIds("SELECT catalogItemID FROM FavoriteCatalogItem;", ids);
}

} // namespace Dravnel::Core
