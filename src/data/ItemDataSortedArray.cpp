#include "data/ItemDataSortedArray.h"

#include "data/ArraySortedSizeT.h"

#include <algorithm>

namespace Dravnel::Core
{

std::vector<ItemDataBase*>::const_iterator ItemDataSortedArray::LowerBound(size_t id) const
{
    return std::lower_bound(m_items.begin(), m_items.end(), id,
                            [](const ItemDataBase* item, size_t value)
                            { return CompareIds(item->GetId(), value) < 0; });
}

void ItemDataSortedArray::Add(ItemDataBase* item)
{
    auto position =
        std::upper_bound(m_items.cbegin(), m_items.cend(), item,
                         [](const ItemDataBase* a, const ItemDataBase* b) { return CompareItemDataBase(a, b) < 0; });
    m_items.insert(position, item);
}

void ItemDataSortedArray::Remove(const ItemDataBase* item)
{
    for (auto position = LowerBound(item->GetId()); position != m_items.end() && (*position)->GetId() == item->GetId();
         ++position)
    {
        if (*position == item)
        {
            m_items.erase(position);
            return;
        }
    }
}

ItemDataBase* ItemDataSortedArray::FindById(size_t id) const
{
    auto position = LowerBound(id);
    return position != m_items.end() && (*position)->GetId() == id ? *position : nullptr;
}

} // namespace Dravnel::Core
