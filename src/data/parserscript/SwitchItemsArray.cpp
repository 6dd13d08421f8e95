/*
 * Keeps cases sorted so that one binary search serves both insertion and lookup; Find must still
 * compare the key, because Search also returns a position when nothing matches.
 */
#include "data/parserscript/SwitchItemsArray.h"

namespace Dravnel::Core
{

int StringCasesCmp(const wxString& first, const wxString& second) { return first.compare(second); }

SwitchItemsArray::SwitchItemsArray(const SwitchItemsArray& other) { *this = other; }

SwitchItemsArray& SwitchItemsArray::operator=(const SwitchItemsArray& other)
{
    if (this == &other)
        return *this;
    m_items.clear();
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<SwitchItem>(*item));
    return *this;
}

// Returns a matching position, else the insertion point, which may equal the size: for "d" among
// "a", "c", "e" it probes 1, then 2, and returns 2.
size_t SwitchItemsArray::Search(const wxString& key) const
{
    size_t lo = 0;
    size_t hi = m_items.size();
    while (lo < hi)
    {
        const size_t probe = (lo + hi) / 2;
        const int order = StringCasesCmp(key, m_items[probe]->key);
        if (order < 0)
            hi = probe;
        else if (order > 0)
            lo = probe + 1;
        else
            return probe;
    }
    return lo;
}

void SwitchItemsArray::Add(const wxString& key, const wxString& value)
{
    const size_t position = Search(key);
    // Inserting at the match puts the new case before it, yet does not make it win: after adding
    // "a" twice, the search probes position 1 first and finds the older case.
    m_items.insert(m_items.begin() + position, std::make_unique<SwitchItem>(SwitchItem{key, value}));
}

const SwitchItem* SwitchItemsArray::Find(const wxString& key) const
{
    const size_t position = Search(key);
    if (position < m_items.size() && StringCasesCmp(key, m_items[position]->key) == 0)
        return m_items[position].get();
    return nullptr;
}

wxString SwitchItemsArray::GetValue(const wxString& key) const
{
    const SwitchItem* item = Find(key);
    return item ? item->value : key;
}

} // namespace Dravnel::Core
