#pragma once

#include "data/ParameterValue.h"

#include <memory>
#include <vector>

namespace Dravnel::Core
{

/// A parameter's selectable values in site-definition order; owns them.
class ParameterValues
{
public:
    /// Appends the value, taking ownership.
    void Add(ParameterValue* value) { m_items.emplace_back(value); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    ParameterValue* operator[](size_t position) const { return m_items[position].get(); }
    ParameterValue* Item(size_t position) const { return m_items[position].get(); }

private:
    std::vector<std::unique_ptr<ParameterValue>> m_items;
};

} // namespace Dravnel::Core
