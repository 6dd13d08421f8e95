#pragma once

#include "data/Parameter.h"

#include <utility>
#include <vector>

namespace Dravnel::Core
{

class SearchCriteriaParameter;

/// By the parameter's number, then by its id.
int CompareSearchCriteriaParameters(const SearchCriteriaParameter* first, const SearchCriteriaParameter* second);

/// A request's (or offer's) parameters sorted by parameter number, then id. Deletes
/// nothing: the owning request does.
class SearchCriteriaParameters
{
public:
    virtual ~SearchCriteriaParameters() = default;

    /// Inserts after every entry that does not sort after it.
    void Add(SearchCriteriaParameter* parameter);
    void RemoveAt(size_t position) { m_items.erase(m_items.begin() + position); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    SearchCriteriaParameter* operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

    std::vector<SearchCriteriaParameter*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<SearchCriteriaParameter*>::const_iterator end() const { return m_items.end(); }

    /// The entry for the same site parameter as `parameter` (equal number and id), or null.
    SearchCriteriaParameter* Find(const SearchCriteriaParameter* parameter) const;
    /// First: the position of the first entry whose parameter has the model type, -1 when
    /// none. Second: the next position when that entry has the same model type (the two
    /// bounds of a range), else -1.
    std::pair<int, int> Find(Parameter::CarsModelType type) const;

private:
    std::vector<SearchCriteriaParameter*> m_items;
};

using SearchCriteriaParametersBase = SearchCriteriaParameters;

} // namespace Dravnel::Core
