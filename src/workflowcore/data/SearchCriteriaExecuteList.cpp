/*
 * Keeps borrowed record pointers in a vector sorted by id. `Add` maintains the order that the
 * binary search behind `GetIndexByCriteriaId` and `Find` depends on.
 */
#include "workflowcore/data/SearchCriteriaExecuteList.h"

#include "workflowcore/data/SearchCriteriaExecuteItem.h"

#include <algorithm>

namespace Dravnel::Core
{

namespace
{

bool IdLess(const SearchCriteriaExecuteItem* item, size_t id) { return item->GetCriteriaId() < id; }

} // namespace

// A record with an id already present goes after its equals, so lookups keep returning the one
// added first. The record must not be null.
void SearchCriteriaExecuteList::Add(SearchCriteriaExecuteItem* item)
{
    const size_t id = item->GetCriteriaId();
    m_items.insert(std::upper_bound(m_items.begin(), m_items.end(), id,
                                    [](size_t key, const SearchCriteriaExecuteItem* other)
                                    { return key < other->GetCriteriaId(); }),
                   item);
}

int SearchCriteriaExecuteList::GetIndexByCriteriaId(size_t criteriaId) const
{
    const auto found = std::lower_bound(m_items.begin(), m_items.end(), criteriaId, IdLess);
    // The search yields the first id not below the key: among 3 and 7, key 5 lands on 7, hence the
    // equality test.
    if (found == m_items.end() || (*found)->GetCriteriaId() != criteriaId)
        return -1;
    return static_cast<int>(found - m_items.begin());
}

SearchCriteriaExecuteItem* SearchCriteriaExecuteList::Find(size_t criteriaId) const
{
    const int position = GetIndexByCriteriaId(criteriaId);
    return position < 0 ? nullptr : m_items[static_cast<size_t>(position)];
}

} // namespace Dravnel::Core
