/*
 * Deletes and looks up values that are kept by name as raw pointers.
 */
#include "data/ValueDataStringHashMap.h"

#include "data/ValueData.h"

namespace Dravnel::Core
{

void ValueDataStringHashMap::DeleteContents()
{
    for (auto& entry : *this)
        delete entry.second;
    // Dropping the dangling pointers lets a second call delete nothing.
    clear();
}

ValueData* ValueDataStringHashMap::Find(const wxString& name) const
{
    const auto found = find(name);
    return found == end() ? nullptr : found->second;
}

} // namespace Dravnel::Core
