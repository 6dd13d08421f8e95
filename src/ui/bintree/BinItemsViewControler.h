#pragma once

#include "core/views/IItemsViewControler.h"

namespace Dravnel::Core
{
class WebSite;
}

namespace Dravnel::UI
{

namespace Controls
{
class wxNavigateTreeCtrl;
}

class BinTree;

/// The controller through which the recycle bin's offer screen reaches the binned offers:
/// the model's bin list re-read for one site (or the whole bin), deletion for good that
/// keeps favourites for the user's decision, and restoring into the search results with
/// both pages' counts kept in step. Main thread only (the reading flag, see the base).
class BinItemsViewControler : public Core::IItemsViewControler
{
public:
    /// The tree is borrowed and owns this controller.
    explicit BinItemsViewControler(BinTree* tree);

    bool IsSupportFavorite() const override { return false; }
    /// The model's bin list; null without a model.
    Core::CatalogItems* GetItemsView() const override;
    /// Re-reads the binned offers of the site's pages, or of the whole bin without a site.
    bool ReadStoredItems() override;
    /// Deletes the offers for good. Favourites are kept for a decision: a single one is
    /// asked about; several leave the arrays and go to the bin-favourites screen.
    bool DeleteItems(Core::ArraySizeT& ids, Core::ArraySizeT& positions) override;
    /// Takes the offers out of the bin; the search page re-reads its list.
    bool RestoreItems(Core::ArraySizeT& ids, Core::ArraySizeT& positions) override;

    /// The site whose offers are shown (the model's; null for the whole bin).
    void SetSite(const Core::WebSite* site) { m_site = site; }
    const Core::WebSite* GetSite() const { return m_site; }
    /// The search-request page (not owned; null until set).
    void SetFilterTree(Controls::wxNavigateTreeCtrl* filterTree) { m_filterTree = filterTree; }
    Controls::wxNavigateTreeCtrl* GetFilterTree() const { return m_filterTree; }

private:
    BinTree* m_tree;                                      // not owned
    Controls::wxNavigateTreeCtrl* m_filterTree = nullptr; // not owned
    const Core::WebSite* m_site = nullptr;                // not owned
};

} // namespace Dravnel::UI
