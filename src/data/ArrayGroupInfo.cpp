#include "data/ArrayGroupInfo.h"

#include "data/ItemsInGroupsBase.h"

namespace Dravnel::Core
{

ArrayGroupInfo::~ArrayGroupInfo() { Clear(); }

void ArrayGroupInfo::Clear()
{
    if (m_owning)
        for (GroupInfo* info : m_items)
            delete info;
    m_items.clear();
}

size_t ArrayGroupInfo::Bisect(const ItemDataBase* item, const ItemsInGroupsBase& list, bool& found) const
{
    size_t low = 0, high = m_items.size();
    found = false;
    while (low < high)
    {
        const size_t middle = (low + high) / 2;
        int result = list.CompareGroupAndItem(m_items[middle], item);
        if (!m_sorted)
            result = -result;
        if (result < 0)
            high = middle;
        else if (result > 0)
            low = middle + 1;
        else
        {
            found = true;
            return middle;
        }
    }
    return low;
}

size_t ArrayGroupInfo::IndexForInsert(const ItemDataBase* item, const ItemsInGroupsBase& list) const
{
    bool found = false;
    return Bisect(item, list, found);
}

int ArrayGroupInfo::Index(const ItemDataBase* item, const ItemsInGroupsBase& list) const
{
    bool found = false;
    const size_t position = Bisect(item, list, found);
    return found ? static_cast<int>(position) : -1;
}

} // namespace Dravnel::Core
