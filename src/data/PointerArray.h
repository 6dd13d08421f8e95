#pragma once

#include <cstddef>
#include <vector>

namespace Dravnel::Core
{

/// A list of pointers in the order added; owns nothing. The model's typed lists derive
/// from it and their owners delete the elements.
template <typename T> class PointerArray
{
public:
    /// Appends the pointer `count` times.
    void Add(T* item, size_t count = 1) { m_items.insert(m_items.end(), count, item); }
    void Insert(T* item, size_t position) { m_items.insert(m_items.begin() + position, item); }
    void RemoveAt(size_t position, size_t count = 1)
    {
        m_items.erase(m_items.begin() + position, m_items.begin() + position + count);
    }
    /// Removes the first entry equal to the pointer; a missing one is ignored.
    void Remove(const T* item)
    {
        const int position = Index(item);
        if (position >= 0)
            RemoveAt(static_cast<size_t>(position));
    }
    /// Position of the first (or, from the end, the last) entry equal to the pointer, or -1.
    int Index(const T* item, bool fromEnd = false) const
    {
        if (fromEnd)
        {
            for (size_t i = m_items.size(); i > 0; --i)
                if (m_items[i - 1] == item)
                    return static_cast<int>(i - 1);
            return -1;
        }
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == item)
                return static_cast<int>(i);
        return -1;
    }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T* operator[](size_t position) const { return m_items[position]; }
    T* Item(size_t position) const { return m_items[position]; }
    T* Last() const { return m_items.back(); }
    void Clear() { m_items.clear(); }

    typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_items.end(); }

protected:
    std::vector<T*> m_items;
};

} // namespace Dravnel::Core
