#pragma once

#include "data/ItemDataBase.h"

#include <utility>
#include <vector>

namespace Dravnel::Core
{

/// Item pointers kept sorted by id (CompareItemDataBase); owns nothing. Main thread only.
/// Items arriving out of id order (a list loaded in price order, say) are appended and
/// sorted once at the next lookup, so loading a list stays O(n log n); only the items
/// appended since the last lookup are sorted, then merged into the sorted ones, so a few
/// new items in a long list cost a merge, not a sort of the whole list.
class ItemDataSortedArray
{
public:
    void Add(ItemDataBase* item);
    /// Makes room for count items in all.
    void Reserve(size_t count) { m_items.reserve(count); }
    /// Removes this very item (not another one with the same id); a missing item is ignored.
    void Remove(const ItemDataBase* item);
    /// An item with the id (the first added of equal ids), or null.
    ItemDataBase* FindById(size_t id) const;
    size_t GetCount() const { return m_items.size(); }
    /// Sorts what was appended since the last lookup now rather than at the next lookup (a
    /// list filled off the main thread pays for its long sort there).
    void Settle() const { Sort(); }
    void Swap(ItemDataSortedArray& other)
    {
        m_items.swap(other.m_items);
        std::swap(m_sortedCount, other.m_sortedCount);
    }
    void Clear()
    {
        m_items.clear();
        m_sortedCount = 0;
    }

private:
    void Sort() const;
    std::vector<ItemDataBase*>::const_iterator LowerBound(size_t id) const;

    mutable std::vector<ItemDataBase*> m_items;
    /// The first items, in id order; those after them were appended since.
    mutable size_t m_sortedCount = 0;
};

} // namespace Dravnel::Core
