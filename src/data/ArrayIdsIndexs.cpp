/*
 * Keeps records of an id and an index in id order, so that a lookup can bisect instead of reading
 * the whole table. Both the insertion and the lookup order ids through CompareIds, which the
 * bisection depends on.
 */
#include "data/ArrayIdsIndexs.h"

#include "data/ArraySortedSizeT.h"

#include <algorithm>

namespace Dravnel::Core
{

int CompareIdsIndexs(const IdRelationIndex& first, const IdRelationIndex& second)
{
    return CompareIds(first.id, second.id);
}

void ArrayIdsIndexs::Add(size_t id, size_t index)
{
    const IdRelationIndex record{id, index};
    // The place is after records of the same id, so GetIndexByID goes on giving the index that was
    // added first.
    auto position =
        std::upper_bound(m_items.begin(), m_items.end(), record,
                         [](const IdRelationIndex& a, const IdRelationIndex& b) { return CompareIdsIndexs(a, b) < 0; });
    m_items.insert(position, record);
}

size_t ArrayIdsIndexs::GetIndexByID(size_t id, bool& found) const
{
    auto position =
        std::lower_bound(m_items.begin(), m_items.end(), id,
                         [](const IdRelationIndex& a, size_t value) { return CompareIds(a.id, value) < 0; });
    found = position != m_items.end() && position->id == id;
    return found ? position->index : 0;
}

} // namespace Dravnel::Core
