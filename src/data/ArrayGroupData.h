#pragma once

#include "data/GroupData.h"

#include <vector>

namespace Dravnel::Core
{

class ItemDataBase;
class ItemsInGroupsBase;

/// The present groups of a list in display order; each group belongs to its header row.
class ArrayGroupData
{
public:
    void Add(GroupData* group) { m_items.push_back(group); }
    void Insert(GroupData* group, size_t position) { m_items.insert(m_items.begin() + position, group); }
    void RemoveAt(size_t position) { m_items.erase(m_items.begin() + position); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    GroupData* operator[](size_t position) const { return m_items[position]; }
    GroupData* Last() const { return m_items.back(); }
    void Clear() { m_items.clear(); }
    void Swap(ArrayGroupData& other) { m_items.swap(other.m_items); }

    /// Bisection over the groups' definitions; `found` tells whether the group there
    /// contains the item.
    size_t IndexForInsert(const ItemDataBase* item, bool ascending, const ItemsInGroupsBase& list, bool& found) const;
    /// Position of the group that contains the item, or -1.
    int Index(const ItemDataBase* item, bool ascending, const ItemsInGroupsBase& list) const;

private:
    std::vector<GroupData*> m_items;
};

} // namespace Dravnel::Core
