/*
 * Linear searches over the chosen values that skip null entries, which the list can hold because a
 * parameter starts with its value even when that is null.
 */
#include "data/SearchCriteriaValues.h"

#include "data/ParameterValue.h"

namespace Dravnel::Core
{

const ParameterValue* SearchCriteriaValues::FindDefaultValue() const
{
    for (const ParameterValue* value : m_items)
        if (value && value->IsDefaultValue())
            return value;
    return nullptr;
}

size_t SearchCriteriaValues::FindIndexByID(size_t id, bool& found) const
{
    for (size_t position = 0; position < m_items.size(); ++position)
    {
        if (m_items[position] && m_items[position]->GetId() == id)
        {
            found = true;
            return position;
        }
    }
    // Position 0 is also a valid hit, so callers must test found.
    found = false;
    return 0;
}

} // namespace Dravnel::Core
