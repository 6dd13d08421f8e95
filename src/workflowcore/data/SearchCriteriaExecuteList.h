#pragma once

#include <cstddef>
#include <vector>

namespace Dravnel::Core
{

class SearchCriteriaExecuteItem;

/// The run-state records of every search request the scheduler has started, in ascending
/// criteria id order, found by binary search. Owns nothing: the scheduler deletes the
/// records. Used under the scheduler's lock.
class SearchCriteriaExecuteList
{
public:
    /// Inserts the record in id order.
    void Add(SearchCriteriaExecuteItem* item);
    /// The position of the record with the id, or -1.
    int GetIndexByCriteriaId(size_t criteriaId) const;
    /// The record with the id, or null.
    SearchCriteriaExecuteItem* Find(size_t criteriaId) const;
    size_t GetCount() const { return m_items.size(); }
    SearchCriteriaExecuteItem* operator[](size_t position) const { return m_items[position]; }
    std::vector<SearchCriteriaExecuteItem*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<SearchCriteriaExecuteItem*>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<SearchCriteriaExecuteItem*> m_items;
};

} // namespace Dravnel::Core
