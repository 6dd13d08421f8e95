/*
 * Wraps a vector of borrowed item pointers, so removing or clearing entries leaves the items
 * alive.
 */
#pragma once

#include "data/ItemDataBase.h"

#include <vector>

namespace Dravnel::Core
{

/// A plain array of item pointers; owns nothing.
class ItemDataArray
{
public:
    void Add(ItemDataBase* item) { m_items.push_back(item); }
    // Shifts the later pointers down by one; position must be below GetCount().
    void RemoveAt(size_t position) { m_items.erase(m_items.begin() + position); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    ItemDataBase* operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

private:
    std::vector<ItemDataBase*> m_items;
};

} // namespace Dravnel::Core
