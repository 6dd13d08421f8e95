/*
 * Sets up the loaded model data and takes it down in a fixed order: the site choices are stored,
 * the offer lists emptied, and then the sites and folders deleted.
 */
#include "core/model/StorageData.h"

#include "core/model/SitesConfig.h"
#include "data/FavoriteFolder.h"
#include "data/WebSite.h"

namespace Dravnel::Core
{

StorageData::StorageData()
    : m_favoriteFolders(std::make_unique<ArrayFavoriteFolders>()), m_contactList(std::make_unique<ContactItems>())
{
    ResetAllContent();
}

StorageData::~StorageData()
{
    // The priorities live on the sites: write them before the sites go.
    SitesConfig(&m_sites).Store();
    ResetDict();
    // The list holds plain pointers, so the sites are deleted one by one and Clear then drops the
    // dangling entries.
    for (WebSite* site : m_sites)
        delete site;
    m_sites.Clear();
    for (FavoriteFolder* folder : *m_favoriteFolders)
        delete folder;
    m_favoriteFolders->Clear();
    m_contactList->ClearAll();
}

void StorageData::ResetAllContent() { ResetDict(); }

void StorageData::ResetDict()
{
    m_items.ClearAll();
    m_favorite.ClearAll();
    m_binItems.ClearAll();
}

} // namespace Dravnel::Core
