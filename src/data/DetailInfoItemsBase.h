/*
 * Wraps a vector of raw line pointers. Positions are not checked, so callers must keep them below
 * GetCount.
 */
#pragma once

#include "data/DetailInfoItem.h"

#include <vector>

namespace Dravnel::Core
{

/// An ordered array of detail lines; it never frees them.
class DetailInfoItemsBase
{
public:
    // A count above 1 stores the same pointer repeatedly, not copies of the line.
    void Add(DetailInfoItem* item, size_t count = 1) { m_items.insert(m_items.end(), count, item); }
    // The range must lie within the array; the lines themselves stay alive.
    void RemoveAt(size_t position, size_t count = 1)
    {
        m_items.erase(m_items.begin() + position, m_items.begin() + position + count);
    }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    DetailInfoItem* Item(size_t position) const { return m_items[position]; }
    DetailInfoItem* operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

private:
    std::vector<DetailInfoItem*> m_items;
};

} // namespace Dravnel::Core
