#pragma once

#include "data/GroupInfo.h"

#include <utility>
#include <vector>

namespace Dravnel::Core
{

class ItemDataBase;
class ItemsInGroupsBase;

/// A list of group definitions. An owning list deletes its definitions when cleared or
/// destroyed; otherwise whoever filled it owns them. Searches take the list whose
/// comparison they use, because shared definitions serve several lists.
class ArrayGroupInfo
{
public:
    explicit ArrayGroupInfo(bool owning = false) : m_owning(owning) {}
    ~ArrayGroupInfo();
    ArrayGroupInfo(const ArrayGroupInfo&) = delete;
    ArrayGroupInfo& operator=(const ArrayGroupInfo&) = delete;

    void Add(GroupInfo* info) { m_items.push_back(info); }
    void Insert(GroupInfo* info, size_t position) { m_items.insert(m_items.begin() + position, info); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    GroupInfo* operator[](size_t position) const { return m_items[position]; }
    GroupInfo* Last() const { return m_items.back(); }
    /// Empties the list, deleting the definitions when it owns them.
    void Clear();
    /// Exchanges the definitions and the sort flag; each list keeps whether it owns them, so
    /// two lists of the same kind are swapped.
    void Swap(ArrayGroupInfo& other)
    {
        m_items.swap(other.m_items);
        std::swap(m_sorted, other.m_sorted);
    }

    /// True when the definitions are in ascending order.
    bool IsSorted() const { return m_sorted; }
    void SetSorted(bool sorted) { m_sorted = sorted; }

    /// Bisection with the list's CompareGroupAndItem: the place of the item.
    size_t IndexForInsert(const ItemDataBase* item, const ItemsInGroupsBase& list) const;
    /// Position of the definition that contains the item, or -1.
    int Index(const ItemDataBase* item, const ItemsInGroupsBase& list) const;

private:
    size_t Bisect(const ItemDataBase* item, const ItemsInGroupsBase& list, bool& found) const;

    std::vector<GroupInfo*> m_items;
    bool m_owning;
    bool m_sorted = true;
};

} // namespace Dravnel::Core
