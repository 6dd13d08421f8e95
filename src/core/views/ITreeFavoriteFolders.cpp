/*
 * Removes a folder's subtree from a view through the view's own lookup and deletion.
 */
#include "core/views/ITreeFavoriteFolders.h"

namespace Dravnel::Core
{

void ITreeFavoriteFolders::DeleteFolderAndAllChilren(FavoriteFolder* folder)
{
    const FavoriteItem item = FindTreeItemIdByFolder(folder);
    if (item.IsOk())
        DeleteFavoriteItem(item);
}

} // namespace Dravnel::Core
