#pragma once

#include "data/ParameterId.h"

#include <memory>
#include <vector>

namespace Dravnel::Core
{

/// Per-parameter value lists of a value change; owns its entries.
class ArrayParameterValueIds
{
public:
    /// Appends the entry, taking ownership.
    void Add(ParameterId* entry) { m_items.emplace_back(entry); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    ParameterId* operator[](size_t position) const { return m_items[position].get(); }

private:
    std::vector<std::unique_ptr<ParameterId>> m_items;
};

} // namespace Dravnel::Core
