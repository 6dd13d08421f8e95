#pragma once

#include "contracts/CommandTypeID.h"

#include <vector>

namespace Dravnel::Core
{

/// (type, number) pairs in the order added, held by value.
class CommandTypeIds
{
public:
    void Add(const CommandTypeID& id) { m_items.push_back(id); }
    void Insert(const CommandTypeID& id, size_t position) { m_items.insert(m_items.begin() + position, id); }
    void RemoveAt(size_t position) { m_items.erase(m_items.begin() + position); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    const CommandTypeID& operator[](size_t position) const { return m_items[position]; }
    void Clear() { m_items.clear(); }
    /// The first pair of the type in list order, else the empty pair.
    CommandTypeID Find(CommandType type) const
    {
        for (const CommandTypeID& id : m_items)
            if (id.GetType() == type)
                return id;
        return CommandTypeID::GetEmpty();
    }

private:
    std::vector<CommandTypeID> m_items;
};

} // namespace Dravnel::Core
