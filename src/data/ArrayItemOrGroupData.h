#pragma once

#include "data/ItemOrGroupData.h"

#include <vector>

namespace Dravnel::Core
{

/// Rows of a grouped list in display order; frees only its storage, not the rows.
class ArrayItemOrGroupData
{
public:
    ArrayItemOrGroupData() = default;
    virtual ~ArrayItemOrGroupData() = default;
    ArrayItemOrGroupData(const ArrayItemOrGroupData&) = delete;
    ArrayItemOrGroupData& operator=(const ArrayItemOrGroupData&) = delete;

    void Add(ItemOrGroupData* row) { m_rows.push_back(row); }
    void Insert(ItemOrGroupData* row, size_t position) { m_rows.insert(m_rows.begin() + position, row); }
    void RemoveAt(size_t position) { m_rows.erase(m_rows.begin() + position); }
    size_t GetCount() const { return m_rows.size(); }
    bool IsEmpty() const { return m_rows.empty(); }
    ItemOrGroupData* operator[](size_t position) const { return m_rows[position]; }
    ItemOrGroupData* Item(size_t position) const { return m_rows[position]; }
    /// Position of the row, or -1.
    int Index(const ItemOrGroupData* row) const
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i] == row)
                return static_cast<int>(i);
        return -1;
    }
    void Clear() { m_rows.clear(); }

private:
    std::vector<ItemOrGroupData*> m_rows;
};

} // namespace Dravnel::Core
