#pragma once

#include <cstddef>
#include <vector>

namespace Dravnel::Core
{

/// A growable list of unsigned word-size numbers: ids of offers, contacts, folders,
/// parameters, and row positions.
class ArraySizeT
{
public:
    ArraySizeT() = default;

    /// Appends the value `count` times.
    void Add(size_t value, size_t count = 1) { m_items.insert(m_items.end(), count, value); }
    void Insert(size_t value, size_t position) { m_items.insert(m_items.begin() + position, value); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    size_t operator[](size_t position) const { return m_items[position]; }
    size_t& operator[](size_t position) { return m_items[position]; }
    size_t Item(size_t position) const { return m_items[position]; }
    size_t Last() const { return m_items.back(); }
    /// Position of the first entry equal to the value, or -1.
    int Index(size_t value) const;
    /// Removes the first entry equal to the value; a missing value is ignored.
    void Remove(size_t value);
    void RemoveAt(size_t position, size_t count = 1);
    void Clear() { m_items.clear(); }

    std::vector<size_t>::const_iterator begin() const { return m_items.begin(); }
    std::vector<size_t>::const_iterator end() const { return m_items.end(); }
    bool operator==(const ArraySizeT& other) const { return m_items == other.m_items; }

private:
    std::vector<size_t> m_items;
};

} // namespace Dravnel::Core
