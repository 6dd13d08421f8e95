#pragma once

#include "data/ValueOfParamItem.h"

#include <memory>
#include <vector>

namespace Dravnel::Core
{

/// Per page or search request: the allowed values of each parameter, ascending by
/// parameter position. Owns its entries.
class ArrayValueOfParamItems
{
public:
    ArrayValueOfParamItems() = default;
    ArrayValueOfParamItems(const ArrayValueOfParamItems&) = delete;
    ArrayValueOfParamItems& operator=(const ArrayValueOfParamItems&) = delete;

    /// Adds a value position to the parameter's entry (a position already there is added
    /// again), creating the entry when missing; returns the entry's position.
    size_t Add(size_t parameterIndex, size_t valuePosition);
    /// The parameter's entry, created without values when missing (a parameter that has no
    /// listed values, such as a phone number or an address read as free text); returns its
    /// position.
    size_t AddParameter(size_t parameterIndex);
    /// Removes one equal value position; nothing happens without an entry.
    void Remove(size_t parameterIndex, size_t valuePosition);
    /// Removes the parameter's entry, if any.
    void Remove(size_t parameterIndex);
    /// Position of the parameter's entry, or -1.
    int Index(size_t parameterIndex) const;
    size_t GetCount() const { return m_items.size(); }
    ValueOfParamItem* operator[](size_t position) const { return m_items[position].get(); }
    void Clear() { m_items.clear(); }

private:
    /// First entry whose parameter position is not below the given one.
    size_t LowerBound(size_t parameterIndex) const;

    std::vector<std::unique_ptr<ValueOfParamItem>> m_items;
};

/// Ascending by parameter position, for any two positions.
int CompareValueOfParamItems(const ValueOfParamItem& first, const ValueOfParamItem& second);

} // namespace Dravnel::Core
