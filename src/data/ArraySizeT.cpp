/*
 * Searches an unsorted list of numbers from the front and removes entries by value or by position.
 */
#include "data/ArraySizeT.h"

#include <algorithm>

namespace Dravnel::Core
{

int ArraySizeT::Index(size_t value) const
{
    auto found = std::find(m_items.begin(), m_items.end(), value);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void ArraySizeT::Remove(size_t value)
{
    auto found = std::find(m_items.begin(), m_items.end(), value);
    if (found != m_items.end())
        m_items.erase(found);
}

void ArraySizeT::RemoveAt(size_t position, size_t count)
{
    if (position >= m_items.size())
        return;
    // Cuts the count to what is left: with 5 entries, position 3 and count 10 remove 2. The check
    // above keeps the subtraction from wrapping.
    count = std::min(count, m_items.size() - position);
    m_items.erase(m_items.begin() + position, m_items.begin() + position + count);
}

} // namespace Dravnel::Core
