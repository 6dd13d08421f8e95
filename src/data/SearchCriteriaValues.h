#pragma once

#include <cstddef>
#include <vector>

namespace Dravnel::Core
{

class ParameterValue;

/// The chosen values of one parameter of a search request; the first is the main value.
/// The values belong to their parameter and are never deleted through this list.
class SearchCriteriaValues
{
public:
    void Add(const ParameterValue* value) { m_items.push_back(value); }
    void Insert(const ParameterValue* value, size_t position) { m_items.insert(m_items.begin() + position, value); }
    void RemoveAt(size_t position) { m_items.erase(m_items.begin() + position); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    const ParameterValue* operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

    std::vector<const ParameterValue*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<const ParameterValue*>::const_iterator end() const { return m_items.end(); }

    /// The first value marked as the parameter's default, or null.
    const ParameterValue* FindDefaultValue() const;
    /// Position of the first value with the id and found true; 0 and found false when none.
    size_t FindIndexByID(size_t id, bool& found) const;

private:
    std::vector<const ParameterValue*> m_items;
};

using SearchCriteriaValuesBase = SearchCriteriaValues;

} // namespace Dravnel::Core
