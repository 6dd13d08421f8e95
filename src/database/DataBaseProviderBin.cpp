#include "data/ArraySizeT.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"

#include <memory>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace Dravnel::Core
{

namespace
{

/// Up to this many offers the files go without a progress display.
const size_t QUIET_FILE_REMOVAL = 500;
/// Steps of the progress display of a file removal.
const int FILE_PROGRESS_RANGE = 251;

/// Appends the text of the given column of every row; false when the query fails.
bool ReadTexts(DataBase& database, const wxString& sql, int column, wxArrayString& texts, ArraySizeT* ids)
{
    sqlite3_stmt* stmt = nullptr;
    if (!database.SelectQuery(sql, &stmt))
        return false;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        if (ids)
            ids->Add(DataBase::GetId(0, stmt));
        texts.Add(DataBase::GetFieldString(column, stmt));
    }
    database.CloseRecordSet(stmt);
    return true;
}

void RemoveIfExists(const wxString& file)
{
    if (!file.empty() && wxFileExists(file))
        wxRemoveFile(file);
}

} // namespace

bool DataBaseProvider::ShowAllBinItems(CatalogItems* items)
{
    return GetCatalogItemsShort(m_queryBuilder->ShowAllBinCatalogItem(items), items);
}

bool DataBaseProvider::ShowBinItems(const ArraySizeT* pageIds, CatalogItems* items)
{
    return GetCatalogItemsShort(m_queryBuilder->ShowBinCatalogItem(pageIds, items), items);
}

bool DataBaseProvider::ShowBinFavoriteItemsByPages(const ArraySizeT* ids, CatalogItems* items, bool global)
{
    return GetCatalogItemsShort(m_queryBuilder->ShowBinFavoriteItemsByPages(ids, global), items);
}

bool DataBaseProvider::ShowBinFavoriteItemsByIds(const ArraySizeT* catalogIds, CatalogItems* items)
{
    const wxString sql = m_queryBuilder->ShowBinFavoriteItemsByIds(catalogIds);
    return !sql.empty() && GetCatalogItemsShort(sql, items);
}

bool DataBaseProvider::CleanBin(const ArraySizeT* pageIds, ArraySizeT& deletedIds, bool (*progress)(int, int))
{
    // The offers are chosen once into a temporary table, so that the rows, the index rows
    // and the files removed are those of the same offers.
    bool result = m_database->ExecuteNonQuery("CREATE TEMP TABLE IdsToDelete( catalogId INTEGER, images TEXT);");
    if (result)
    {
        const wxString pages = m_queryBuilder->GenarateINListIds(pageIds);
        if (!pages.empty())
            result = m_database->ExecuteNonQuery(
                "INSERT INTO IdsToDelete                 SELECT catalogId, images FROM CatalogItem                 "
                "WHERE stateTypeId&2 = 2 AND pageID IN (" +
                pages + ") AND catalogId NOT IN (SELECT catalogItemID FROM FavoriteCatalogItem)");
        else
            result = m_database->ExecuteNonQuery(
                "INSERT INTO IdsToDelete             SELECT catalogId, images FROM CatalogItem             WHERE "
                "stateTypeId&2 = 2 AND catalogId NOT IN (SELECT catalogItemID FROM FavoriteCatalogItem)");
    }
    wxArrayString images;
    if (result)
        ReadTexts(*m_database, "SELECT catalogId, images FROM IdsToDelete;", 1, images, &deletedIds);
    if (result)
    {
        result = m_database->ExecuteNonQuery(
            "DELETE FROM CatalogItem WHERE catalogId IN (SELECT catalogId FROM IdsToDelete);");
        if (result)
        {
            DeleteCatalogsImages(images, progress);
            // A failure here leaves index rows without offer, which the start-up clean-up removes.
            m_database->ExecuteNonQuery(
                "DELETE FROM ShortCatalogIndex WHERE catalogItemID IN (SELECT catalogId FROM IdsToDelete);"
                "            DELETE FROM CatalogIndex WHERE catalogItemID IN (SELECT catalogId FROM IdsToDelete);");
        }
    }
    m_database->ExecuteNonQuery("DROP TABLE IdsToDelete;");
    return result;
}

bool DataBaseProvider::RestoreBin(const ArraySizeT* pageIds, ArraySizeT& restoredIds)
{
    if (!m_database->ExecuteNonQuery("CREATE TEMP TABLE IdsToRestore( catalogId INTEGER);"))
        return false;
    const wxString pages = m_queryBuilder->GenarateINListIds(pageIds);
    bool result = false;
    if (!pages.empty())
        result = m_database->ExecuteNonQuery("INSERT INTO IdsToRestore                 SELECT catalogId FROM "
                                             "CatalogItem                 WHERE stateTypeId&2 = 2 AND pageID IN (" +
                                             pages + ");");
    else
        result = m_database->ExecuteNonQuery("INSERT INTO IdsToRestore             SELECT catalogId FROM CatalogItem "
                                             "            WHERE stateTypeId&2 = 2;");
    // Without the chosen offers nothing would be restored; that is not reported as success.
    if (result)
    {
        FillArrayCatalogIds("SELECT catalogId FROM IdsToRestore;", restoredIds);
        result = m_database->ExecuteNonQuery("UPDATE CatalogItem SET stateTypeId=stateTypeId&~2 WHERE catalogId IN "
                                             "(SELECT catalogId FROM IdsToRestore);");
    }
    m_database->ExecuteNonQuery("DROP TABLE IdsToRestore;");
    return result;
}

bool DataBaseProvider::DeleteBinItems(const ArraySizeT* catalogIds, bool (*progress)(int, int))
{
    const wxString ids = m_queryBuilder->GenarateINListIds(catalogIds);
    if (ids.empty())
        return false;
    wxArrayString images;
    ReadTexts(*m_database, "SELECT images FROM CatalogItem WHERE catalogId IN(" + ids + ");", 0, images, nullptr);
    if (!m_database->ExecuteNonQuery("DELETE FROM CatalogItem WHERE catalogId IN(" + ids + ");"))
        return false;
    DeleteCatalogsImages(images, progress);
    m_database->ExecuteNonQuery("DELETE FROM ShortCatalogIndex WHERE catalogItemID IN (" + ids + ");");
    m_database->ExecuteNonQuery("DELETE FROM CatalogIndex WHERE catalogItemID IN (" + ids + ");");
    return true;
}

bool DataBaseProvider::RestoreBinItems(const ArraySizeT* catalogIds)
{
    const wxString ids = m_queryBuilder->GenarateINListIds(catalogIds);
    if (ids.empty())
        return true;
    return m_database->ExecuteNonQuery("UPDATE CatalogItem SET stateTypeId=stateTypeId&~2 WHERE catalogId IN(" + ids +
                                       ");");
}

void DataBaseProvider::DeleteCatalogsImages(const wxArrayString& imageTexts, bool (*progress)(int, int)) const
{
    const auto removeFiles = [this](const wxString& text)
    {
        const std::unique_ptr<CatalogItemImages> images(CatalogItemImagesHandler::GetImages(text));
        DeleteCatalogImages(images.get(), false);
    };
    const size_t count = imageTexts.GetCount();
    if (count <= QUIET_FILE_REMOVAL || !progress)
    {
        for (const wxString& text : imageTexts)
            removeFiles(text);
        return;
    }
    const size_t step = count / (FILE_PROGRESS_RANGE - 1);
    progress(0, FILE_PROGRESS_RANGE);
    int position = 0;
    for (size_t j = 0; j < count; ++j)
    {
        if (j % step == 0)
        {
            if (!progress(position, FILE_PROGRESS_RANGE))
                break;
            if (position < FILE_PROGRESS_RANGE - 1)
                ++position;
        }
        removeFiles(imageTexts[j]);
    }
    progress(FILE_PROGRESS_RANGE, FILE_PROGRESS_RANGE);
}

void DataBaseProvider::DeleteCatalogImages(CatalogItemImages* images, bool temporary) const
{
    if (!images)
        return;
    RemoveIfExists(images->GetCatalogImage(temporary));
    // The names are built from the stored names themselves (not from the list of files that
    // exist), so that a missing file cannot shift a rotated name onto another photo, and the
    // rotation mark is looked for in the name only, never in the folder.
    wxString folder = images->GetImageDir();
    if (temporary)
        folder << "temp" << wxFileName::GetPathSeparator();
    const CatalogItemImages::ImageType sizes[] = {CatalogItemImages::IMAGE_SMALL, CatalogItemImages::IMAGE_MEDIUM,
                                                  CatalogItemImages::IMAGE_FULL};
    for (CatalogItemImages::ImageType size : sizes)
    {
        const wxString prefix = folder + CatalogItemImages::GetFilePreffix(size);
        for (const wxString& name : images->GetRawNames())
        {
            if (name.empty())
                continue;
            const int mark = name.Find("_r");
            if (temporary || mark == wxNOT_FOUND)
            {
                RemoveIfExists(prefix + name + ".jpg");
                continue;
            }
            // A rotated photo is kept under "_r" and its turn (0 to 3); every turn may be on
            // disk, the stored name says only the last one.
            const wxString turned = wxString("_r") + name.Last();
            const int at = name.Find(turned);
            RemoveIfExists(prefix + name + ".jpg");
            if (at == wxNOT_FOUND)
                continue;
            for (char turn = '0'; turn <= '3'; ++turn)
                RemoveIfExists(prefix + name.Left(at) + "_r" + turn + name.Mid(at + turned.length()) + ".jpg");
        }
    }
}

} // namespace Dravnel::Core
