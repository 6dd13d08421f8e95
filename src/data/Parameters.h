#pragma once

#include "data/Parameter.h"

#include <memory>
#include <vector>

namespace Dravnel::Core
{

/// A site's parameters in definition order; owns them.
class Parameters
{
public:
    /// Appends the parameter, taking ownership.
    void Add(Parameter* parameter) { m_items.emplace_back(parameter); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    Parameter* operator[](size_t position) const { return m_items[position].get(); }
    Parameter* Item(size_t position) const { return m_items[position].get(); }
    /// Deletes every parameter.
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<Parameter>> m_items;
};

} // namespace Dravnel::Core
