#pragma once

#include "data/ItemDataBase.h"

#include <vector>

namespace Dravnel::Core
{

/// Item pointers kept sorted by id (CompareItemDataBase); owns nothing.
class ItemDataSortedArray
{
public:
    void Add(ItemDataBase* item);
    /// Removes this very item (not another one with the same id); a missing item is ignored.
    void Remove(const ItemDataBase* item);
    /// An item with the id, or null.
    ItemDataBase* FindById(size_t id) const;
    size_t GetCount() const { return m_items.size(); }
    ItemDataBase* operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

private:
    std::vector<ItemDataBase*>::const_iterator LowerBound(size_t id) const;

    std::vector<ItemDataBase*> m_items;
};

} // namespace Dravnel::Core
