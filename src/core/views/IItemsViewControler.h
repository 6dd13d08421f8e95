#pragma once

#include "data/CatalogItems.h"

#include <atomic>
#include <functional>
#include <memory>
#include <wx/datetime.h>

namespace Dravnel::Core
{

class ArraySizeT;
class CatalogItem;

/// What the offer list of a navigator page asks of the page: which list model to show, how
/// to re-read it for the page's current node, how to delete and restore offers and how to
/// re-read one offer. The page's tree creates and owns its controller; the offer list only
/// borrows it.
///
/// Every call comes from the main thread, except `IsReading`, which the engine's worker
/// thread that delivers single-offer updates reads: the reading flag is atomic for it.
class IItemsViewControler
{
public:
    virtual ~IItemsViewControler() = default;

    /// The page's offers can be added to the favourites.
    virtual bool IsSupportFavorite() const = 0;
    /// The list model the offer list shows; owned by the loaded data, never by the caller.
    /// Null makes the list show no rows.
    virtual CatalogItems* GetItemsView() const = 0;
    /// Re-reads the list model for the page's current node in the stored sort order; keeps
    /// the reading flag set while it runs and sets the was-reading flag at its start.
    virtual bool ReadStoredItems() = 0;
    /// Re-reads the list model as `ReadStoredItems` does, where the page can do it without
    /// holding the main thread: `shown` is called on the main thread once the new rows are in
    /// the list model, with `ReadStoredItems`' answer. A newer re-read supersedes this one,
    /// whose `shown` is then never called; nor is it once the controller has gone. The
    /// default reads at once and calls `shown` before it returns.
    virtual void ReadStoredItemsLater(std::function<void(bool)> shown);
    /// Orders the list model's rows by the stored sort column and direction in memory, when
    /// they are all a re-read would give (the whole list of the current node, read to its
    /// end, with no filter or search whose answer changes with time); true when it did, false
    /// when only a re-read can (the default).
    virtual bool ResortHeldItems();
    /// ResortHeldItems without holding the main thread, where the page can: `shown` is
    /// called on the main thread once the sorted rows are in the list model, as with
    /// `ReadStoredItemsLater`, which supersedes it and which it supersedes. False, with
    /// nothing done and `shown` never called, when only a re-read can sort the rows. The
    /// default sorts at once and calls `shown` before it returns.
    virtual bool ResortHeldItemsLater(std::function<void(bool)> shown);
    /// Deletes the offers with the ids; positions holds their rows, pairwise at the same
    /// index. An implementation that keeps some offers removes their pairs from both arrays.
    /// True: the offers left in the arrays are gone; false: nothing was deleted.
    virtual bool DeleteItems(ArraySizeT& ids, ArraySizeT& positions) = 0;
    /// The same contract as `DeleteItems` for taking offers out of the recycle bin. The
    /// default changes nothing and returns true.
    virtual bool RestoreItems(ArraySizeT& ids, ArraySizeT& positions);
    /// A new copy of the stored offer, owned by the caller; null when the page cannot
    /// re-read single offers (the default) or the offer is not found.
    virtual CatalogItem* ReadCatalog(size_t id);
    /// When a search behind the page's offers last ran; invalid (the default) for a page
    /// whose offers no search stands behind, or while none has run.
    virtual wxDateTime GetLastSearch() const;
    /// The column and direction of the next re-read; -1 orders newest first.
    virtual void SetSortedField(CatalogItems::SORT_BY sortField, bool ascending);

    CatalogItems::SORT_BY GetSortedField() const { return m_sortField; }
    bool IsAscending() const { return m_ascending; }
    /// True while `ReadStoredItems` runs; any thread.
    bool IsReading() const { return m_reading.load(); }
    /// Clears the was-reading flag before a pass that must notice a re-read in between.
    void SetOffWasReading() { m_wasReading = false; }
    /// A re-read started since the last `SetOffWasReading`.
    bool IsWasReading() const { return m_wasReading; }
    /// True from `ReadStoredItemsLater` until its rows are shown. Main thread.
    bool IsReadPending() const { return m_readPending; }

protected:
    /// Starts with no sort column, descending, and both flags clear.
    IItemsViewControler() = default;

    /// Called by `ReadStoredItems` around its re-read: true at the start (which sets the
    /// was-reading flag too), false at the end.
    void SetReading(bool reading);
    /// For `ReadStoredItemsLater`: marks a read pending and answers `shown` wrapped so that
    /// it clears the mark, notes the re-read (`SetReading`) and reaches `shown` only while
    /// this controller lives.
    std::function<void(bool)> PendingRead(std::function<void(bool)> shown);

private:
    CatalogItems::SORT_BY m_sortField = CatalogItems::SORT_NONE;
    bool m_ascending = false;
    std::atomic<bool> m_reading{false};
    bool m_wasReading = false;
    bool m_readPending = false;
    /// Lives as long as the controller: reads that end later check it.
    std::shared_ptr<char> m_lifetime = std::make_shared<char>();
};

} // namespace Dravnel::Core
