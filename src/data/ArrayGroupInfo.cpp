/*
 * Frees definitions only where the list owns them, and finds an item's definition by bisection.
 * Both searches share one private helper that follows the sort flag.
 */
#include "data/ArrayGroupInfo.h"

#include "data/Bisect.h"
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
    // Qualified because the member of the same name hides the namespace's function.
    return Core::Bisect(
        m_items.size(),
        [&](size_t middle)
        {
            const int result = list.CompareGroupAndItem(m_items[middle], item);
            // In a descending list a comparison of 1 becomes -1, so one bisection serves both
            // orders.
            return m_sorted ? result : -result;
        },
        found);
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
