/*
 * Finds an item's group by bisecting the groups in display order, ascending or descending.
 */
#include "data/ArrayGroupData.h"

#include "data/Bisect.h"
#include "data/ItemsInGroupsBase.h"

namespace Dravnel::Core
{

size_t ArrayGroupData::IndexForInsert(const ItemDataBase* item, bool ascending, const ItemsInGroupsBase& list,
                                      bool& found) const
{
    return Bisect(
        m_items.size(),
        [&](size_t middle)
        {
            const GroupInfo* info = m_items[middle]->GetGroupInfo();
            // A group without a definition counts as 1, and the direction flips that like any
            // other result: 1 ascending, -1 descending.
            const int result = info ? list.CompareGroupAndItem(info, item) : 1;
            return ascending ? result : -result;
        },
        found);
}

int ArrayGroupData::Index(const ItemDataBase* item, bool ascending, const ItemsInGroupsBase& list) const
{
    bool found = false;
    const size_t position = IndexForInsert(item, ascending, list, found);
    return found ? static_cast<int>(position) : -1;
}

} // namespace Dravnel::Core
