#pragma once

#include "data/ArraySizeT.h"

namespace Dravnel::Core
{

/// The trigger of a dependent change: value ids of the owning parameter. An empty list
/// ("*") means any choice, also none, triggers it.
class HookValues
{
public:
    ArraySizeT& GetValuesIds() { return m_ids; }
    const ArraySizeT& GetValuesIds() const { return m_ids; }
    /// True when the list is empty or holds one of the chosen value ids.
    bool IsTriggered(const ArraySizeT& chosenIds) const
    {
        if (m_ids.IsEmpty())
            return true;
        for (size_t id : chosenIds)
            if (m_ids.Index(id) >= 0)
                return true;
        return false;
    }

private:
    ArraySizeT m_ids;
};

} // namespace Dravnel::Core
