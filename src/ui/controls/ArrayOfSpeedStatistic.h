/*
 * Wraps a deque, cheap to grow and shrink at both ends, and leaves the order to its caller: Add
 * appends at the back, while Insert at 0 puts a figure in front.
 */
#pragma once

#include "data/SpeedStatistic.h"

#include <cstddef>
#include <deque>

namespace Dravnel::UI::Controls
{

/// The activity meter's bar history, newest first.
class ArrayOfSpeedStatistic
{
public:
    void Add(const Core::SpeedStatistic& figure) { m_items.push_back(figure); }
    void Insert(const Core::SpeedStatistic& figure, size_t index)
    {
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), figure);
    }
    // The index must be below GetCount(); later figures move down by one.
    void RemoveAt(size_t index) { m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index)); }
    void Empty() { m_items.clear(); }
    void Clear() { m_items.clear(); }
    size_t GetCount() const { return m_items.size(); }
    const Core::SpeedStatistic& operator[](size_t index) const { return m_items[index]; }

private:
    std::deque<Core::SpeedStatistic> m_items;
};

} // namespace Dravnel::UI::Controls
