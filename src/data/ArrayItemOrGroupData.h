#pragma once

#include "data/ItemOrGroupData.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Dravnel::Core
{

/// Rows of a grouped list in display order; frees only its storage, not the rows.
///
/// Beside the rows it keeps, in step with them, the id each row's item had when the row was
/// added, so that a row can be found by id in one pass over plain numbers instead of a
/// visit to every row and item (FindRecordedId).
///
/// Every change of the rows takes a new revision from one process-wide counter, so that a
/// reader who kept the revision of the rows it last saw knows whether anything but its own
/// bookkeeping changed them since (two lists never share a revision). Rows replaced as a
/// whole (emptied or exchanged) take a new generation as well, from the same counter: a
/// reader that kept the generation knows whether the rows it saw may have been freed.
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
        m_ids.push_back(IdOf(row));
        Touch();
    }
    /// Add, for an item row whose item's id the caller has at hand (a long list appended in
    /// sorted order would otherwise read each item again, in no order memory likes).
    void Add(ItemOrGroupData* row, size_t id)
    {
        m_rows.push_back(row);
        m_ids.push_back(id);
        Touch();
    }
    /// Makes room for count rows in all, so that appending them moves no row.
    void Reserve(size_t count)
    {
        m_rows.reserve(count);
        m_ids.reserve(count);
    }
    void Insert(ItemOrGroupData* row, size_t position)
    {
        m_rows.insert(m_rows.begin() + position, row);
        m_ids.insert(m_ids.begin() + position, IdOf(row));
        Touch();
    }
    /// Inserts the rows, in their order, before `position`: one move of the rows after it.
    void Insert(const std::vector<ItemOrGroupData*>& rows, size_t position)
    {
        m_rows.insert(m_rows.begin() + position, rows.begin(), rows.end());
        std::vector<size_t> ids;
        ids.reserve(rows.size());
        for (const ItemOrGroupData* row : rows)
            ids.push_back(IdOf(row));
        m_ids.insert(m_ids.begin() + position, ids.begin(), ids.end());
        Touch();
    }
    /// Inserts each row before the row that stood at the position paired with it, in one
    /// pass over the rows however many come: `rows` ascend by position, and rows of one
    /// position go in in the order given.
    void InsertAt(const std::vector<std::pair<size_t, ItemOrGroupData*>>& rows)
    {
        if (rows.empty())
            return;
        const size_t old = m_rows.size();
        m_rows.resize(old + rows.size());
        m_ids.resize(old + rows.size());
        // From the back: each old row moves once, by the number of rows inserted before it.
        size_t from = old;
        size_t to = old + rows.size();
        for (size_t i = rows.size(); i > 0; --i)
        {
            const size_t position = std::min(rows[i - 1].first, old);
            while (from > position)
            {
                --from;
                --to;
                m_rows[to] = m_rows[from];
                m_ids[to] = m_ids[from];
            }
            --to;
            m_rows[to] = rows[i - 1].second;
            m_ids[to] = IdOf(rows[i - 1].second);
        }
        Touch();
    }
    void RemoveAt(size_t position)
    {
        m_rows.erase(m_rows.begin() + position);
        m_ids.erase(m_ids.begin() + position);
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
    /// Position of the row, looked for outward from `near`, where it stood before the rows
    /// moved: the search costs the distance it moved, not the length of the list. GetCount()
    /// when it is not there.
    size_t FindNear(const ItemOrGroupData* row, size_t near) const { return FindOutward(m_rows, row, near); }
    void Clear()
    {
        m_rows.clear();
        m_ids.clear();
        Touch();
        m_generation = m_revision;
    }
    /// Exchanges the rows with other's; both take a new revision and generation.
    void SwapRows(ArrayItemOrGroupData& other)
    {
        m_rows.swap(other.m_rows);
        m_ids.swap(other.m_ids);
        Touch();
        other.Touch();
        m_generation = m_revision;
        other.m_generation = other.m_revision;
    }
    /// The first position from `from` on whose item had the id when its row was added, or
    /// GetCount(). An item given another id or a row given another item since is not seen
    /// here: callers check the row they get.
    size_t FindRecordedId(size_t id, size_t from) const
    {
        if (from >= m_ids.size())
            return m_ids.size();
        return static_cast<size_t>(std::find(m_ids.begin() + static_cast<std::ptrdiff_t>(from), m_ids.end(), id) -
                                   m_ids.begin());
    }
    /// FindRecordedId looked for outward from `near`, where the item stood before the rows
    /// moved: the search costs the distance it moved, not the length of the list.
    size_t FindRecordedIdNear(size_t id, size_t near) const { return FindOutward(m_ids, id, near); }
    /// The revision of the rows as they are now.
    uint64_t GetRevision() const { return m_revision; }
    /// The revision at which the rows were last replaced as a whole.
    uint64_t GetGeneration() const { return m_generation; }

private:
    void Touch() { m_revision = ++m_lastRevision; }
    /// The position of the value looked for outward from `near`, alternately after and before
    /// it; values.size() when it is not there.
    template <typename Value, typename Wanted>
    static size_t FindOutward(const std::vector<Value>& values, const Wanted& value, size_t near)
    {
        const size_t count = values.size();
        if (count == 0)
            return count;
        near = std::min(near, count - 1);
        for (size_t distance = 0; distance <= near || near + distance < count; ++distance)
        {
            if (near + distance < count && values[near + distance] == value)
                return near + distance;
            if (distance > 0 && distance <= near && values[near - distance] == value)
                return near - distance;
        }
        return count;
    }
    /// The row's item's id; for a header or an empty row a value no lookup is meant to find
    /// (and whose row the caller's check refuses).
    static size_t IdOf(const ItemOrGroupData* row)
    {
        return row && !row->IsGroup() && row->GetItem() ? row->GetItem()->GetId() : static_cast<size_t>(-1);
    }

    std::vector<ItemOrGroupData*> m_rows;
    std::vector<size_t> m_ids;
    uint64_t m_revision = ++m_lastRevision;
    uint64_t m_generation = m_revision;
    static inline std::atomic<uint64_t> m_lastRevision{0};
};

} // namespace Dravnel::Core
