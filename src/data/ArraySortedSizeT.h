#pragma once

#include <cstddef>
#include <vector>

namespace Dravnel::Core
{

/// Ascending comparison of two ids: negative, zero or positive like a three-way
/// compare, for any two ids however far apart.
int CompareIds(size_t first, size_t second);
/// The same order as CompareIds, for positions and other plain numbers.
int CompareSizeT(size_t first, size_t second);

/// Unsigned 64-bit numbers kept in the order of a comparison fixed at construction.
/// Equal values are all kept.
class ArraySortedSizeT
{
public:
    typedef int (*CompareFunction)(size_t, size_t);

    explicit ArraySortedSizeT(CompareFunction compare = CompareSizeT) : m_compare(compare) {}

    /// Inserts at the place a bisection finds; returns that position.
    size_t Add(size_t value);
    /// Position of an equal value found by bisection, or -1.
    int Index(size_t value) const;
    /// Removes one equal value; a missing value is ignored.
    void Remove(size_t value);
    void RemoveAt(size_t position, size_t count = 1);
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    size_t operator[](size_t position) const { return m_items[position]; }
    size_t Item(size_t position) const { return m_items[position]; }
    size_t Last() const { return m_items.back(); }
    void Clear() { m_items.clear(); }
    CompareFunction GetCompareFunction() const { return m_compare; }

    std::vector<size_t>::const_iterator begin() const { return m_items.begin(); }
    std::vector<size_t>::const_iterator end() const { return m_items.end(); }

private:
    /// First position whose value does not compare below `value`.
    size_t LowerBound(size_t value) const;

    CompareFunction m_compare;
    std::vector<size_t> m_items;
};

} // namespace Dravnel::Core
