#pragma once

#include "data/ItemDataBase.h"

#include <vector>

namespace Dravnel::Core
{

/// Item pointers kept sorted by id (CompareItemDataBase); owns nothing. Main thread only.
/// Items arriving out of id order (a list loaded in price order, say) are appended and
/// sorted once at the next lookup, so loading a list stays O(n log n).
class ItemDataSortedArray
{
public:
    void Add(ItemDataBase* item);
    /// Removes this very item (not another one with the same id); a missing item is ignored.
    void Remove(const ItemDataBase* item);
    /// An item with the id (the first added of equal ids), or null.
    ItemDataBase* FindById(size_t id) const;
    size_t GetCount() const { return m_items.size(); }
    void Clear()
    {
        m_items.clear();
        m_sorted = true;
    }

private:
    void Sort() const;
    std::vector<ItemDataBase*>::const_iterator LowerBound(size_t id) const;

    mutable std::vector<ItemDataBase*> m_items;
    mutable bool m_sorted = true;
};

} // namespace Dravnel::Core
