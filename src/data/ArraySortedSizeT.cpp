/*
 * Keeps numbers in the order of a comparison function and finds them by bisection. Index and
 * Remove rest on LowerBound, and so does Add unless the value belongs at the end.
 */
#include "data/ArraySortedSizeT.h"

namespace Dravnel::Core
{

// Compares instead of subtracting, since an unsigned difference wraps below zero and may not fit
// an int.
int CompareIds(size_t first, size_t second) { return first < second ? -1 : (first > second ? 1 : 0); }

int CompareSizeT(size_t first, size_t second) { return CompareIds(first, second); }

size_t ArraySortedSizeT::LowerBound(size_t value) const
{
    size_t low = 0, high = m_items.size();
    while (low < high)
    {
        // Halving the distance avoids the overflow that low + high could cause.
        const size_t middle = low + (high - low) / 2;
        if (m_compare(m_items[middle], value) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

size_t ArraySortedSizeT::Add(size_t value)
{
    // Lists are mostly filled in their own order (ids read ascending): append without a search.
    if (m_items.empty() || m_compare(m_items.back(), value) < 0)
    {
        m_items.push_back(value);
        return m_items.size() - 1;
    }
    // A value equal to the last one also comes here and goes before its equals: adding 3 to 1, 3,
    // 3 gives position 1.
    const size_t position = LowerBound(value);
    m_items.insert(m_items.begin() + position, value);
    return position;
}

int ArraySortedSizeT::Index(size_t value) const
{
    const size_t position = LowerBound(value);
    if (position < m_items.size() && m_compare(m_items[position], value) == 0)
        return static_cast<int>(position);
    return -1;
}

void ArraySortedSizeT::Remove(size_t value)
{
    const int position = Index(value);
    if (position >= 0)
        m_items.erase(m_items.begin() + position);
}

void ArraySortedSizeT::RemoveAt(size_t position, size_t count)
{
    if (position >= m_items.size())
        return;
    if (count > m_items.size() - position)
        count = m_items.size() - position;
    m_items.erase(m_items.begin() + position, m_items.begin() + position + count);
}

} // namespace Dravnel::Core
