#pragma once

#include "data/PointerArray.h"

#include <mutex>
#include <wx/string.h>

namespace Dravnel::Core
{

class ValueData;
class ValueDataStringHashMap;

using ArraySharedData = PointerArray<ValueDataStringHashMap>;

/// Named values in numbered maps, shared by the commands of one workflow run (numbered by
/// the commands' workflow index) or by every run of the engine (numbered by site index).
/// Owns its maps and every value in them.
///
/// Threads: the engine's store is read by the commands and workers of many runs while runs
/// are prepared on the engine thread and the main thread; every call takes the store's own
/// lock. A value stays in the store until the store is destroyed, so a pointer handed out
/// stays valid; changing its content is the business of whoever shares it.
class SharedData : private ArraySharedData
{
public:
    SharedData() = default;
    /// Deletes every value, then every map.
    ~SharedData();
    SharedData(const SharedData&) = delete;
    SharedData& operator=(const SharedData&) = delete;

    /// Adds empty maps until map `index` exists and sets its entry `name` to `value` (taken
    /// over; null makes an entry without a value). A value already there is not deleted:
    /// callers only set names that hold no value.
    void SetValueData(size_t index, const wxString& name, ValueData* value);
    /// The value of the name in map `index`, or null when the map, the entry or its value is
    /// missing. Adds nothing.
    ValueData* GetValueData(size_t index, const wxString& name) const;
    /// The number of maps.
    size_t GetCount() const;

private:
    mutable std::mutex m_lock;
};

} // namespace Dravnel::Core
