#pragma once

#include "workflowcore/data/BrokenCriteriaInfo.h"

#include <cstddef>
#include <vector>

namespace Dravnel::Core
{

/// The failed runs that hold their requests back, in ascending id order; several entries
/// may carry one id. Used under the scheduler's lock.
class ArrayOfBrokenCriteriaInfo
{
public:
    /// Inserts the entry after those with the same id.
    void Add(const BrokenCriteriaInfo& info);
    /// The position of the first entry with the id, or -1.
    int GetIndexByCriteriaId(uint64_t criteriaId) const;
    void RemoveAt(size_t position) { m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position)); }
    size_t GetCount() const { return m_items.size(); }
    const BrokenCriteriaInfo& operator[](size_t position) const { return m_items[position]; }

private:
    std::vector<BrokenCriteriaInfo> m_items;
};

} // namespace Dravnel::Core
