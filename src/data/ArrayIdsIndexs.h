#pragma once

#include "data/IdRelationIndex.h"

#include <vector>

namespace Dravnel::Core
{

/// Id-to-position table kept sorted by id; equal ids are all kept.
class ArrayIdsIndexs
{
public:
    /// Inserts the record at its sorted place.
    void Add(size_t id, size_t index);
    /// The stored position of the id; found false and 0 when the id is not in the table.
    size_t GetIndexByID(size_t id, bool& found) const;
    size_t GetCount() const { return m_items.size(); }
    const IdRelationIndex& operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

private:
    std::vector<IdRelationIndex> m_items;
};

} // namespace Dravnel::Core
