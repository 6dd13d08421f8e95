/*
 * Keeps one entry for each parameter index, in ascending order, and each entry holds the value
 * positions allowed for that parameter. Adding a value first finds or creates the entry through
 * AddParameter, and the lookups bisect over the same order. Positions handed out shift when an
 * entry is inserted or removed before them.
 */
#include "data/ArrayValueOfParamItems.h"

namespace Dravnel::Core
{

int CompareValueOfParamItems(const ValueOfParamItem& first, const ValueOfParamItem& second)
{
    return CompareSizeT(first.GetParameterIndex(), second.GetParameterIndex());
}

size_t ArrayValueOfParamItems::LowerBound(size_t parameterIndex) const
{
    size_t low = 0, high = m_items.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (CompareSizeT(m_items[middle]->GetParameterIndex(), parameterIndex) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // Equals the number of entries when every index is lower, so callers check the range before
    // reading there.
    return low;
}

int ArrayValueOfParamItems::Index(size_t parameterIndex) const
{
    const size_t position = LowerBound(parameterIndex);
    if (position < m_items.size() && m_items[position]->GetParameterIndex() == parameterIndex)
        return static_cast<int>(position);
    return -1;
}

size_t ArrayValueOfParamItems::AddParameter(size_t parameterIndex)
{
    // Returning the existing entry keeps the indexes unique: with entries 2 and 7, adding 7 gives
    // position 1 and inserts nothing.
    const int found = Index(parameterIndex);
    if (found >= 0)
        return static_cast<size_t>(found);
    const size_t position = LowerBound(parameterIndex);
    m_items.insert(m_items.begin() + position, std::make_unique<ValueOfParamItem>(parameterIndex));
    return position;
}

size_t ArrayValueOfParamItems::Add(size_t parameterIndex, size_t valuePosition)
{
    const size_t position = AddParameter(parameterIndex);
    m_items[position]->GetValuesIndexes()->Add(valuePosition);
    return position;
}

void ArrayValueOfParamItems::Remove(size_t parameterIndex, size_t valuePosition)
{
    const int found = Index(parameterIndex);
    // The entry stays even when its last value is removed; the overload without a value position
    // drops it.
    if (found >= 0)
        m_items[found]->GetValuesIndexes()->Remove(valuePosition);
}

void ArrayValueOfParamItems::Remove(size_t parameterIndex)
{
    const int found = Index(parameterIndex);
    if (found >= 0)
        m_items.erase(m_items.begin() + found);
}

} // namespace Dravnel::Core
