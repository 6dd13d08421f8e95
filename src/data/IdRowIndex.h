#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Dravnel::Core
{

/// The first row of each id in a list of rows: an open-addressing table that is filled in
/// one pass over the rows and read in constant time. Rebuilt whole, never changed piecemeal.
class IdRowIndex
{
public:
    static constexpr size_t None = static_cast<size_t>(-1);

    /// Empties the index and sizes it for `count` rows.
    void Reset(size_t count);
    /// Records `row` for `id` unless an earlier row has that id.
    void AddFirst(size_t id, size_t row);
    /// The row recorded for the id, or None.
    size_t Find(size_t id) const;

    /// The revision of the rows the index was built from (0: never built).
    uint64_t revision = 0;

private:
    struct Slot
    {
        size_t id;
        size_t row; // None: empty
    };

    size_t SlotOf(size_t id) const;

    std::vector<Slot> m_slots;
    size_t m_used = 0;
    unsigned m_shift = 64;
};

} // namespace Dravnel::Core
