#pragma once

#include "core/views/IItemsViewControler.h"

namespace Dravnel::Core
{
class CombinationCriteria;
}

namespace Dravnel::UI
{

class BinTree;
class FilterTree;

/// The controller through which the offer screen of the search-request page reaches the
/// offers of the tree's selected node: the model's current offer list, re-read for the
/// node, and deletion into the recycle bin with the counters kept in step. Main thread only
/// (the reading flag is read by other threads, see the base).
class FilterCriteriaControler : public Core::IItemsViewControler
{
public:
    /// The tree is borrowed and owns this controller.
    explicit FilterCriteriaControler(FilterTree* tree);

    bool IsSupportFavorite() const override { return true; }
    /// The model's current offer list; null without a model.
    Core::CatalogItems* GetItemsView() const override;
    /// Re-reads the offers of the tree's selected node; false when nothing is selected or
    /// the database refuses.
    bool ReadStoredItems() override;
    /// The node's offers are read off the main thread; the list keeps its rows meanwhile.
    void ReadStoredItemsLater(std::function<void(bool)> shown) override;
    /// The offers held for the tree's selected node are sorted in memory when they are its
    /// whole list without filter or search.
    bool ResortHeldItems() override;
    /// The same offers, sorted off the main thread.
    bool ResortHeldItemsLater(std::function<void(bool)> shown) override;
    /// Moves the offers into the recycle bin and their ids to the deleted counts of the
    /// active node; false, with the counts untouched, when the database refuses.
    bool DeleteItems(Core::ArraySizeT& ids, Core::ArraySizeT& positions) override;
    Core::CatalogItem* ReadCatalog(size_t id) override;
    /// When a request under the tree's active node last searched.
    wxDateTime GetLastSearch() const override;
    /// The recycle-bin page (not owned; null until set).
    void SetBinTree(BinTree* binTree) { m_binTree = binTree; }
    /// The bin page's counts and offer list follow offers moved into the bin.
    void RefreshBin();

private:
    /// Notes which node's rows the list model holds once a re-read is in.
    void NoteHeld(const Core::CombinationCriteria* node, bool complete);
    /// Whether the model's list holds the whole list of the tree's selected node, with no
    /// filter or search, so that sorting it in memory gives what a re-read would.
    bool HoldsWholeList() const;

    FilterTree* m_tree; // not owned
    /// The node whose whole list the model holds (compared, never followed); null when the
    /// rows are not known to be a node's whole list.
    const Core::CombinationCriteria* m_heldNode = nullptr;
    BinTree* m_binTree = nullptr; // not owned
    /// An in-memory sort is the newest of the reads under way.
    bool m_sortPending = false;
};

} // namespace Dravnel::UI
