/*
 * Keeps whole numbers in comparator order; adding, finding and removing all start from the same
 * lower bound, so they agree on where a value belongs.
 */
#include "data/ArraySortedInt.h"

#include <algorithm>

namespace Dravnel::Core
{

std::vector<int>::const_iterator ArraySortedInt::LowerBound(int value) const
{
    return std::lower_bound(m_items.begin(), m_items.end(), value,
                            [this](int item, int sought) { return m_compare(item, sought) < 0; });
}

size_t ArraySortedInt::Add(int value)
{
    const auto place = m_items.insert(LowerBound(value), value);
    return static_cast<size_t>(place - m_items.begin());
}

int ArraySortedInt::Index(int value) const
{
    const auto place = LowerBound(value);
    // The lower bound may be the end or a greater value: in 2, 5, 9 a search for 6 stops at 9,
    // hence the second comparison.
    if (place != m_items.end() && m_compare(*place, value) == 0)
        return static_cast<int>(place - m_items.begin());
    return -1;
}

void ArraySortedInt::Remove(int value)
{
    const int position = Index(value);
    if (position >= 0)
        m_items.erase(m_items.begin() + position);
}

} // namespace Dravnel::Core
