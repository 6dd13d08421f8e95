/*
 * Loads the catalog items of a set of favorite folders through a query restricted to those folder
 * ids.
 */
#include "data/ArrayFavoriteFolders.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"

namespace Dravnel::Core
{

bool DataBaseProvider::ShowFavoriteCatalogItem(const ArrayFavoriteFolders& folders, CatalogItems* items)
{
    // With no folders, no query runs and `items` is left unchanged.
    if (folders.GetCount() == 0)
        return true;
    return GetCatalogItemsShort(
        m_queryBuilder->ShowFavoriteCatalogItem(m_queryBuilder->GenarateINListIds(folders), items), items);
}

} // namespace Dravnel::Core
