#pragma once

#include "data/ItemOrGroupData.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Dravnel::Core
{

/// Rows of a grouped list in display order; frees only its storage, not the rows.
///
/// Every change of the rows takes a new revision from one process-wide counter, so that a
/// reader who kept the revision of the rows it last saw knows whether anything but its own
/// bookkeeping changed them since (two lists never share a revision).
class ArrayItemOrGroupData
{
public:
    ArrayItemOrGroupData() = default;
    virtual ~ArrayItemOrGroupData() = default;
    ArrayItemOrGroupData(const ArrayItemOrGroupData&) = delete;
    ArrayItemOrGroupData& operator=(const ArrayItemOrGroupData&) = delete;

    void Add(ItemOrGroupData* row)
    {
        m_rows.push_back(row);
        Touch();
    }
    void Insert(ItemOrGroupData* row, size_t position)
    {
        m_rows.insert(m_rows.begin() + position, row);
        Touch();
    }
    /// Inserts the rows, in their order, before `position`: one move of the rows after it.
    void Insert(const std::vector<ItemOrGroupData*>& rows, size_t position)
    {
        m_rows.insert(m_rows.begin() + position, rows.begin(), rows.end());
        Touch();
    }
    void RemoveAt(size_t position)
    {
        m_rows.erase(m_rows.begin() + position);
        Touch();
    }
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
    void Clear()
    {
        m_rows.clear();
        Touch();
    }
    /// The revision of the rows as they are now.
    uint64_t GetRevision() const { return m_revision; }

private:
    void Touch() { m_revision = ++m_lastRevision; }

    std::vector<ItemOrGroupData*> m_rows;
    uint64_t m_revision = ++m_lastRevision;
    static inline std::atomic<uint64_t> m_lastRevision{0};
};

} // namespace Dravnel::Core
