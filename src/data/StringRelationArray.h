#pragma once

#include "data/StringIndex.h"

#include <vector>

namespace Dravnel::Core
{

/// Code-to-row index kept sorted by StringIndexCmp; owns its entries.
class StringRelationArray
{
public:
    /// Inserts the entry at its sorted place.
    void Add(const wxString& code, size_t row);
    /// Position of the entry whose code equals `code`, found by bisection, or -1.
    int Index(const wxString& code) const;
    /// The row stored under the code, or -1.
    int GetIndex(const wxString& code) const;
    size_t GetCount() const { return m_items.size(); }
    const StringIndex& Item(size_t position) const { return m_items[position]; }
    const StringIndex& operator[](size_t position) const { return m_items[position]; }

private:
    std::vector<StringIndex> m_items;
};

} // namespace Dravnel::Core
