#pragma once

#include "contracts/CommandType.h"

#include <algorithm>
#include <vector>

namespace Dravnel::Core
{

/// Command kinds in the order added, duplicates allowed: the kinds a command exchanges
/// results with.
class CommandTypes
{
public:
    /// Appends the type `count` times.
    void Add(CommandType type, size_t count = 1) { m_items.insert(m_items.end(), count, type); }
    bool Exists(CommandType type) const { return std::find(m_items.begin(), m_items.end(), type) != m_items.end(); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    CommandType operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }

private:
    std::vector<CommandType> m_items;
};

using CommandTypesBase = CommandTypes;

} // namespace Dravnel::Core
