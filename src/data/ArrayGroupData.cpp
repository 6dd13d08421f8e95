#include "data/ArrayGroupData.h"

#include "data/ItemsInGroupsBase.h"

namespace Dravnel::Core
{

size_t ArrayGroupData::IndexForInsert(const ItemDataBase* item, bool ascending, const ItemsInGroupsBase& list,
                                      bool& found) const
{
    size_t low = 0, high = m_items.size();
    found = false;
    while (low < high)
    {
        const size_t middle = (low + high) / 2;
        const GroupInfo* info = m_items[middle]->GetGroupInfo();
        int result = info ? list.CompareGroupAndItem(info, item) : 1;
        if (!ascending)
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

int ArrayGroupData::Index(const ItemDataBase* item, bool ascending, const ItemsInGroupsBase& list) const
{
    bool found = false;
    const size_t position = IndexForInsert(item, ascending, list, found);
    return found ? static_cast<int>(position) : -1;
}

} // namespace Dravnel::Core
