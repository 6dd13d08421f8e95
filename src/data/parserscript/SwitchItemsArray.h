#pragma once

#include "data/parserscript/SwitchItem.h"

#include <memory>
#include <vector>

namespace Dravnel::Core
{

/// Ordinal, case-sensitive comparison of two case keys by character code: negative, zero
/// or positive.
int StringCasesCmp(const wxString& first, const wxString& second);

using SwitchItemsArrayBase = std::vector<std::unique_ptr<SwitchItem>>;

/// The cases of a switch command, owned, always in ascending key order (StringCasesCmp).
/// Insertion and lookup share one binary search, so with several equal keys the lookup
/// finds the case that this search meets first.
class SwitchItemsArray
{
public:
    SwitchItemsArray() = default;
    /// A deep copy that keeps the order of the cases, equal keys included.
    SwitchItemsArray(const SwitchItemsArray& other);
    SwitchItemsArray& operator=(const SwitchItemsArray& other);

    void Add(const wxString& key, const wxString& value);
    /// The value of the case whose key equals the key; the key itself when there is none.
    wxString GetValue(const wxString& key) const;
    /// The case found for the key, or null.
    const SwitchItem* Find(const wxString& key) const;

    size_t GetCount() const { return m_items.size(); }
    const SwitchItem& Item(size_t position) const { return *m_items[position]; }

private:
    /// The position where the search for the key stops.
    size_t Search(const wxString& key) const;

    SwitchItemsArrayBase m_items;
};

} // namespace Dravnel::Core
