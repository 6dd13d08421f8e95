#pragma once

#include "data/DateTimeIndex.h"

#include <memory>
#include <vector>

namespace Dravnel::Core
{

/// A request's save times in position order; owns its entries.
class ArrayDateTimeIndexs
{
public:
    /// Appends the entry, taking ownership.
    void Add(DateTimeIndex* entry) { m_items.emplace_back(entry); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    DateTimeIndex* operator[](size_t position) const { return m_items[position].get(); }
    /// Deletes every entry.
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<DateTimeIndex>> m_items;
};

} // namespace Dravnel::Core
