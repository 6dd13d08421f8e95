#pragma once

#include "core/views/FavoriteItem.h"

#include <wx/string.h>

namespace Dravnel::Core
{

class FavoriteFolder;

/// A view of the favourite-folder tree (the favourites navigator tree, a data-view tree, and
/// the popup that files an offer, a classic tree control). The model fills registered views
/// and keeps them in step when folders are added, renamed or deleted. Every item below the
/// root carries one folder, which stays owned by the loaded data. Main thread only.
///
/// Views are never deleted through this interface: its destructor is not virtual.
class ITreeFavoriteFolders
{
public:
    ITreeFavoriteFolders() = default;

    /// The view's root item: the popup creates it with the text and images, the navigator
    /// tree returns the root it has.
    virtual FavoriteItem AddFavoriteRoot(const wxString& text, int image, int selectedImage) = 0;
    virtual FavoriteItem GetFavoriteRootItem() const = 0;
    /// Appends under `parent` an item that shows the folder's name and carries the folder;
    /// returns the new item.
    virtual FavoriteItem AppendFavoriteItem(const FavoriteItem& parent, FavoriteFolder* folder, int image,
                                            int selectedImage) = 0;
    /// Sets the item's text to its folder's current name.
    virtual void UpdateItem(const FavoriteItem& item) = 0;
    /// The folder the item carries; null when none.
    virtual FavoriteFolder* GetFolderByItemId(const FavoriteItem& item) = 0;
    /// The item that carries the folder; an item that is not OK when the view has none.
    virtual FavoriteItem FindTreeItemIdByFolder(FavoriteFolder* folder) = 0;
    virtual void SelectFavoriteItem(const FavoriteItem& item) = 0;
    /// Removes the item together with every item below it.
    virtual void DeleteFavoriteItem(const FavoriteItem& item) = 0;

    /// Removes the folder's item and everything below it; a folder the view does not show
    /// is ignored.
    void DeleteFolderAndAllChilren(FavoriteFolder* folder);

protected:
    ~ITreeFavoriteFolders() = default;
    ITreeFavoriteFolders(const ITreeFavoriteFolders&) = default;
    ITreeFavoriteFolders& operator=(const ITreeFavoriteFolders&) = default;
};

} // namespace Dravnel::Core
