/*
 * Keeps code and row pairs in one sorted vector, where inserting and looking up both bisect by the
 * same order.
 */
#include "data/StringRelationArray.h"

#include <algorithm>

namespace Dravnel::Core
{

int StringIndexCmp(const StringIndex& first, const StringIndex& second) { return first.code.compare(second.code); }

namespace
{

bool Less(const StringIndex& first, const StringIndex& second) { return StringIndexCmp(first, second) < 0; }

} // namespace

void StringRelationArray::Add(const wxString& code, size_t row)
{
    StringIndex entry{code, row};
    // upper_bound places a repeated code after its equals, and lower_bound in Index stops at the
    // first of them: after ("a", 5) and ("a", 9), GetIndex("a") gives 5.
    m_items.insert(std::upper_bound(m_items.begin(), m_items.end(), entry, Less), entry);
}

int StringRelationArray::Index(const wxString& code) const
{
    const StringIndex key{code, 0};
    const auto found = std::lower_bound(m_items.begin(), m_items.end(), key, Less);
    if (found == m_items.end() || StringIndexCmp(*found, key) != 0)
        return -1;
    return static_cast<int>(found - m_items.begin());
}

int StringRelationArray::GetIndex(const wxString& code) const
{
    const int position = Index(code);
    return position < 0 ? -1 : static_cast<int>(m_items[position].row);
}

} // namespace Dravnel::Core
