/*
 * Insertion and lookup both use binary search, so each relies on the ascending id order that
 * insertion keeps.
 */
#include "workflowcore/data/ArrayOfBrokenCriteriaInfo.h"

#include <algorithm>

namespace Dravnel::Core
{

void ArrayOfBrokenCriteriaInfo::Add(const BrokenCriteriaInfo& info)
{
    // With ids 3, 5, 9, a second 5 goes in at position 2.
    m_items.insert(std::upper_bound(m_items.begin(), m_items.end(), info,
                                    [](const BrokenCriteriaInfo& a, const BrokenCriteriaInfo& b)
                                    { return a.criteriaId < b.criteriaId; }),
                   info);
}

int ArrayOfBrokenCriteriaInfo::GetIndexByCriteriaId(uint64_t criteriaId) const
{
    const auto found =
        std::lower_bound(m_items.begin(), m_items.end(), criteriaId,
                         [](const BrokenCriteriaInfo& item, uint64_t id) { return item.criteriaId < id; });
    // Seeking 6 among 3, 5, 9 lands on 9, hence the id comparison; the end test must come first.
    if (found == m_items.end() || found->criteriaId != criteriaId)
        return -1;
    return static_cast<int>(found - m_items.begin());
}

} // namespace Dravnel::Core
