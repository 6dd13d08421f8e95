#pragma once

#include "data/ArrayParamValueItem.h"
#include "data/ArraySortedSizeT.h"

namespace Dravnel::Core
{

/// One parameter's entry of a page's or search request's value table: the positions of
/// the values allowed there, and their key table.
class ValueOfParamItem : public ArrayParamValueItem
{
public:
    explicit ValueOfParamItem(size_t parameterIndex) : m_parameterIndex(parameterIndex) {}

    /// Positions in the parameter's value list, ascending.
    ArraySortedSizeT* GetValuesIndexes() { return &m_valueIndexes; }
    const ArraySortedSizeT* GetValuesIndexes() const { return &m_valueIndexes; }
    /// The parameter's position in its site's parameter list.
    size_t GetParameterIndex() const { return m_parameterIndex; }

private:
    ArraySortedSizeT m_valueIndexes{CompareSizeT};
    size_t m_parameterIndex;
};

} // namespace Dravnel::Core
