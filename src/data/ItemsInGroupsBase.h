#pragma once

#include "data/ArrayGroupData.h"
#include "data/ArrayGroupInfo.h"
#include "data/ArrayItemOrGroupData.h"
#include "data/ArraySizeT.h"
#include "data/ItemDataArray.h"
#include "data/ItemDataSortedArray.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>
#include <wx/datetime.h>
#include <wx/string.h>
#include <wx/thread.h>

namespace Dravnel::Core
{

/// The model behind a grouped list: rows (group headers and items) in display order, the
/// present groups, the definitions of the sort column, an index of the items by id, a
/// cache of found items waiting to be shown, and the quick-search text.
///
/// Rows, groups and definitions are changed on the user-interface thread only; worker
/// threads only add to the cache (under the cache lock). Subclasses say how items compare
/// and which definitions a column uses; all comparisons are in ascending terms and the
/// list negates them when it is descending.
class ItemsInGroupsBase : public ArrayItemOrGroupData
{
public:
    /// The kind of offer list a view shows.
    enum CatalogType
    {
        CATALOG_CRITERIA = 0,
        CATALOG_FAVORITE = 1,
        CATALOG_BIN = 2,
        CATALOG_NONE = 3
    };

    ItemsInGroupsBase();
    ~ItemsInGroupsBase() override;

    /// 0 when the item falls in the definition, positive when it lies after it, negative
    /// when before.
    virtual int CompareGroupAndItem(const GroupInfo* info, const ItemDataBase* item) const = 0;
    /// Positive when `first` comes before `second`, negative when after, 0 when equal.
    virtual int CompareItems(const ItemDataBase* first, const ItemDataBase* second) const = 0;
    /// Positive when definition `first` comes before `second`.
    virtual int CompareGroup(const GroupInfo* first, const GroupInfo* second) const = 0;
    /// Creates the static captions and definitions the subclass needs.
    virtual void CreateGroupsInfo() = 0;
    /// The item falls in the current definition.
    virtual bool Compare(const ItemDataBase* item) const;
    /// The definitions of the current sort column, the list's text definitions, or null.
    virtual ArrayGroupInfo* GetCurrentGroupInfo() = 0;
    /// A new text definition from the item's value in the current column.
    virtual GroupInfo* CreateStrinGroupInfo(const ItemDataBase* item) = 0;
    virtual wxString GetCurrentColumnName() const = 0;

    /// Deletes every row, group, text definition and cached item and takes the current
    /// column's definitions afresh.
    void ClearAll();
    /// Deletes the cached items only (the rows stay): what ClearAll does to the cache, for a
    /// reload whose rows come later.
    void ClearCache();
    /// Makes the list read the current column's definitions from a copy of its own, so that
    /// it can be filled on a worker thread while the main thread rebuilds the shared ones
    /// (the date definitions, on a new day). Main thread, before that fill.
    void PinDefinitions();
    /// Sorts the id index now rather than at the first lookup: a list filled on a worker
    /// thread pays for that sort there. The filling thread.
    void SettleLookups() const { m_itemsById.Settle(); }
    /// Exchanges the rows, groups, text definitions and id index with `other`, a list of the
    /// same sort column and direction filled elsewhere (a worker thread, see PinDefinitions):
    /// a long reload becomes visible at once, and `other` then holds the old rows, to be freed
    /// wherever that costs the user nothing. The cache, the search and the filter stay with
    /// each list. Main thread.
    void TakeRows(ItemsInGroupsBase& other);
    /// What the window counts of the rows (the footer's figures), made where the rows are
    /// filled, off the main thread, and handed over with them.
    using Summary = std::shared_ptr<const void>;
    using Summarizer = std::function<Summary(const ItemsInGroupsBase& rows)>;
    /// How the rows are counted; lists made like this one count alike. Main thread.
    void SetSummarize(Summarizer summarize) { m_summarize = std::move(summarize); }
    const Summarizer& GetSummarize() const { return m_summarize; }
    /// Counts the rows as they are now, on the thread that filled them.
    void Summarize() { SetSummary(m_summarize ? m_summarize(*this) : nullptr); }
    /// The summary of the rows as they are now, once; null when none was made or the rows
    /// changed since.
    Summary TakeSummary();
    /// Takes every listed item out of the rows, in row order, and empties the rows, groups,
    /// text definitions and id index (the cache stays); the caller owns the items.
    std::vector<ItemDataBase*> TakeItems();
    void SetSortedAscending(bool ascending);
    bool GetSortedAscending() const { return m_ascending; }

    /// Appends an item that arrives in list order; the list owns it.
    void Add(ItemDataBase* item);
    /// Inserts an item at its sorted place, with its group; the list owns it.
    void Insert(ItemDataBase* item);
    /// Inserts an item row at the row, without group bookkeeping; the list owns it.
    void Insert(ItemDataBase* item, size_t row);
    /// Inserts the item as the first item row (under the first header); the list owns it.
    void AddOnTop(ItemDataBase* item);
    /// Removes and deletes the item row; true when its emptied group's header went too.
    bool RemoveItem(size_t row);

    /// Parks a found item; the list owns it from now on. Any thread.
    void AddToCache(ItemDataBase* item);
    /// Inserts the cached items at their sorted places; `moved`, when given, receives them.
    /// A cached item whose id the list already shows, or that was cached twice, is deleted,
    /// not listed again (an item stored before a list's reload and reported after it).
    void MoveCache(std::vector<ItemDataBase*>* moved = nullptr);
    /// Puts the cached items on top, in the order they were cached; `moved`, when given,
    /// receives them. Items the list already shows are deleted, as with MoveCache.
    void MoveCacheOnTop(std::vector<ItemDataBase*>* moved = nullptr);
    /// True when items wait in the cache.
    bool IsHash();
    /// The number of items waiting in the cache. Any thread.
    size_t GetCacheCount();

    void SetSearchRequest(const wxString& request);
    const wxString& GetSearchRequest() const { return m_searchRequest; }
    bool IsSearch() const { return m_search; }
    void ClearSearch() { m_search = false; }

    /// Number of visible rows (closed groups show only their header).
    size_t GetGroupCount() const;
    /// The full-list row of a visible row.
    size_t ConvertIndex(size_t visible) const;
    /// The full-list rows of ascending visible rows.
    ArraySizeT ConvertIndexs(const ArraySizeT& visible) const;
    /// The visible row of a row object; 0 when it is not found or hidden.
    size_t GetIndex(const ItemOrGroupData* row) const;
    /// The visible rows of row objects given in list order; a row not found ends the search,
    /// hidden rows are left out.
    ArraySizeT GetIndexs(const ArrayItemOrGroupData& rows) const;

    const ArrayGroupData& GetGroups() const { return m_groups; }

    /// The date definitions shared by all lists, ascending from "Older" to "Future:)".
    static ArrayGroupInfo& GetDatesGroupInfo() { return m_datesGroupInfo; }
    /// Rebuilds the shared date definitions for GetToday(). Definitions made before stay
    /// valid, since other lists' groups may still point at them.
    static void CreateDateTimeGroupInfo();
    /// Today at 00:00 local time, or the day fixed by SetToday.
    static wxDateTime GetToday();
    /// Fixes "today" (tests); an invalid date returns to the clock.
    static void SetToday(const wxDateTime& today);

protected:
    /// Resets the current definition index to the first (ascending) or last definition.
    void InitIndexInGroupInfo();
    /// The row where a new group's header goes.
    size_t IndexForInsert(const GroupInfo* info) const;
    /// The row where an item goes.
    size_t IndexForInsert(const ItemDataBase* item) const;
    /// Empties the cache (its lock held by the caller): the items to list, in cache order;
    /// the others are deleted.
    std::vector<ItemDataBase*> TakeUnlistedFromCache();
    /// Add, for callers that hold the item's sort value and id already: `fallsIn(definition)`
    /// stands for Compare and tells whether the item falls in the current definition.
    template <class FallsIn> void Append(ItemDataBase* item, size_t id, FallsIn fallsIn);
    /// Inserts the items at their sorted places, with their groups, in one pass over the
    /// rows; the list owns them.
    void Merge(const std::vector<ItemDataBase*>& items);
    /// Makes room for count more items (and a header each for the groups), before a long
    /// run of Append.
    void ReserveMore(size_t count);
    /// Visible row of a full-list row; false when the row is hidden.
    bool FullToVisible(size_t full, size_t& visible) const;

    bool m_search = false;
    wxString m_searchRequest;
    bool m_ascending = true;
    /// Definitions made from items for a text column, in list order (owned).
    ArrayGroupInfo m_stringGroupInfo{true};
    ArrayGroupData m_groups;
    ArrayGroupInfo* m_currentGroupInfo = nullptr; // not owned
    /// PinDefinitions' copy of shared definitions (the definitions are not owned).
    ArrayGroupInfo m_pinnedGroupInfo;
    size_t m_indexInGroupInfo = 0;
    ItemDataSortedArray m_itemsById;
    /// Owned items waiting to be shown; guarded by m_cacheLock.
    ItemDataArray m_cache;
    /// The first cached item of each id, in step with m_cache (guarded by m_cacheLock):
    /// lookups by id while thousands of items wait cost no walk of the cache.
    std::unordered_map<size_t, ItemDataBase*> m_cacheById;
    wxCriticalSection m_listLock;
    wxCriticalSection m_cacheLock;

    static ArrayGroupInfo m_datesGroupInfo;

private:
    bool IsGrouped() const;
    void SetSummary(Summary summary)
    {
        m_summary = std::move(summary);
        m_summaryRevision = GetRevision();
    }

    Summarizer m_summarize;
    Summary m_summary;
    /// The revision of the rows the summary counted.
    uint64_t m_summaryRevision = 0;
    void DeleteRows();
    void DeleteCache();
    /// Appends a header row for a new group of one item.
    void AppendGroup(GroupInfo* info);
    /// The definition for a new group of the item, made or found.
    GroupInfo* GroupInfoForInsert(const ItemDataBase* item);
};

template <class FallsIn> void ItemsInGroupsBase::Append(ItemDataBase* item, size_t id, FallsIn fallsIn)
{
    if (IsGrouped())
    {
        ArrayGroupInfo& infos = *m_currentGroupInfo;
        const auto inCurrent = [&]
        { return m_indexInGroupInfo < infos.GetCount() && fallsIn(infos[m_indexInGroupInfo]); };
        bool newGroup = false;
        if (&infos == &m_stringGroupInfo)
        {
            if (infos.IsEmpty() || !inCurrent())
            {
                newGroup = !infos.IsEmpty();
                infos.Add(CreateStrinGroupInfo(item));
                m_indexInGroupInfo = infos.GetCount() - 1;
            }
        }
        else
        {
            // Out-of-order items stop at the last definition instead of running off the end.
            if (m_indexInGroupInfo >= infos.GetCount())
                m_indexInGroupInfo = infos.GetCount() - 1;
            while (!inCurrent())
            {
                if (m_ascending && m_indexInGroupInfo + 1 < infos.GetCount())
                    ++m_indexInGroupInfo;
                else if (!m_ascending && m_indexInGroupInfo > 0)
                    --m_indexInGroupInfo;
                else
                    break;
                newGroup = true;
            }
        }
        if (m_groups.IsEmpty() || newGroup)
            AppendGroup(infos[m_indexInGroupInfo]);
        else
            m_groups.Last()->SetItemsCount(m_groups.Last()->GetItemsCount() + 1);
    }
    ArrayItemOrGroupData::Add(new ItemOrGroupData(item), id);
    m_itemsById.Add(item);
}

} // namespace Dravnel::Core
