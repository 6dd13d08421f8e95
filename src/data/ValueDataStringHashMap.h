#pragma once

#include <unordered_map>
#include <wx/string.h>

namespace Dravnel::Core
{

class ValueData;

/// Named values by name. The map does not own its values: the object holding the map
/// deletes them (DeleteContents). `operator[]` makes a null slot for a missing name; use
/// `find` to look up without adding.
class ValueDataStringHashMap : public std::unordered_map<wxString, ValueData*>
{
public:
    ValueDataStringHashMap() : std::unordered_map<wxString, ValueData*>(100) {}

    /// Deletes every value and empties the map.
    void DeleteContents();
    /// The value of the name, or null; adds nothing.
    ValueData* Find(const wxString& name) const;
};

} // namespace Dravnel::Core
