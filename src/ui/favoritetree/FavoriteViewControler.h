#pragma once

#include "core/views/IItemsViewControler.h"

namespace Dravnel::Core
{
class FavoriteFolder;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class FavoriteTree;

/// The controller through which the favourites page's offer list reaches the offers of the
/// activated folder and of all its sub-folders. Main thread only (the reading flag is read
/// by other threads, see the base).
class FavoriteViewControler : public Core::IItemsViewControler
{
public:
    /// The page is borrowed and owns this controller.
    explicit FavoriteViewControler(FavoriteTree* tree);

    /// Favourites are favourites already: the list offers no "add to favourites".
    bool IsSupportFavorite() const override { return false; }
    /// The model's favourites list; null without a model.
    Core::CatalogItems* GetItemsView() const override;
    /// Re-reads the folder's offers; true at once without a folder.
    bool ReadStoredItems() override;
    /// Takes the offers out of every folder and the favourite index, then refreshes the
    /// page's totals; false, with nothing changed, when the model refuses. No pair is kept.
    bool DeleteItems(Core::ArraySizeT& ids, Core::ArraySizeT& positions) override;

    /// The folder whose offers the list shows (not owned; null shows none).
    void SetFolder(Core::FavoriteFolder* folder) { m_folder = folder; }
    Core::FavoriteFolder* GetFolder() const { return m_folder; }

private:
    FavoriteTree* m_tree;                     // not owned
    Core::FavoriteFolder* m_folder = nullptr; // the loaded data's
};

} // namespace Dravnel::UI
