#pragma once

#include <cstddef>
#include <vector>

namespace Dravnel::Core
{

/// Whole numbers kept in the order of a comparator given at construction (negative, zero
/// or positive like a three-way compare). Equal values are all kept.
class ArraySortedInt
{
public:
    typedef int (*CompareFunction)(int, int);

    explicit ArraySortedInt(CompareFunction compare) : m_compare(compare) {}

    /// Inserts at the place the comparator gives; returns that position.
    size_t Add(int value);
    /// Position of an equal value found by bisection, or -1.
    int Index(int value) const;
    /// Removes one equal value; a missing value is ignored.
    void Remove(int value);
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    int operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

    std::vector<int>::const_iterator begin() const { return m_items.begin(); }
    std::vector<int>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<int>::const_iterator LowerBound(int value) const;

    CompareFunction m_compare;
    std::vector<int> m_items;
};

} // namespace Dravnel::Core
