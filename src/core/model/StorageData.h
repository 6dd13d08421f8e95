#pragma once

#include "data/ArrayFavoriteFolders.h"
#include "data/CatalogItems.h"
#include "data/ContactItems.h"
#include "data/WebSites.h"

#include <memory>

namespace Dravnel::Core
{

/// What the central model has loaded for the windows: the site definitions, the current,
/// favourites and bin offer lists, the favourite folders and the contacts of the contact
/// views. Owns all of them; the model's operations fill and reload the lists. Main thread.
class StorageData
{
public:
    StorageData();
    /// Writes the site priorities into the settings first, then frees what it owns.
    ~StorageData();
    StorageData(const StorageData&) = delete;
    StorageData& operator=(const StorageData&) = delete;

    void ResetAllContent();
    /// Empties the current, favourites and bin offer lists, in that order.
    void ResetDict();

    /// The loaded sites, in load order; the list's sites are owned here.
    WebSites& GetSites() { return m_sites; }
    CatalogItems& GetItems() { return m_items; }
    const CatalogItems& GetItemsView() const { return m_items; }
    CatalogItems& GetFavorite() { return m_favorite; }
    CatalogItems& GetBinItems() { return m_binItems; }
    /// Every favourite folder; the folders are owned here.
    ArrayFavoriteFolders* GetFavoriteFolders() { return m_favoriteFolders.get(); }
    ContactItems* GetContacts() { return m_contactList.get(); }

private:
    WebSites m_sites;
    CatalogItems m_items;
    CatalogItems m_favorite;
    CatalogItems m_binItems;
    std::unique_ptr<ArrayFavoriteFolders> m_favoriteFolders;
    std::unique_ptr<ContactItems> m_contactList;
};

} // namespace Dravnel::Core
