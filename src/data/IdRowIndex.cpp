#include "data/IdRowIndex.h"

#include <utility>

namespace Dravnel::Core
{

void IdRowIndex::Reset(size_t count)
{
    // At most half full, so that probes stay short.
    unsigned bits = 4;
    while ((size_t{1} << bits) < 2 * count)
        ++bits;
    m_shift = 64 - bits;
    m_slots.assign(size_t{1} << bits, Slot{0, None});
    m_used = 0;
}

size_t IdRowIndex::SlotOf(size_t id) const
{
    // Fibonacci hashing: ids that follow each other spread over the whole table.
    return static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> m_shift);
}

void IdRowIndex::AddFirst(size_t id, size_t row)
{
    if (2 * (m_used + 1) > m_slots.size())
    {
        // More ids than announced: a table twice as large, filled again.
        std::vector<Slot> old = std::move(m_slots);
        Reset(m_used + 1);
        for (const Slot& entry : old)
            if (entry.row != None)
                AddFirst(entry.id, entry.row);
    }
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = SlotOf(id);; slot = (slot + 1) & mask)
    {
        Slot& entry = m_slots[slot];
        if (entry.row == None)
        {
            entry = Slot{id, row};
            ++m_used;
            return;
        }
        if (entry.id == id)
            return;
    }
}

size_t IdRowIndex::Find(size_t id) const
{
    if (m_slots.empty())
        return None;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = SlotOf(id);; slot = (slot + 1) & mask)
    {
        const Slot& entry = m_slots[slot];
        if (entry.row == None)
            return None;
        if (entry.id == id)
            return entry.row;
    }
}

} // namespace Dravnel::Core
