#pragma once

#include "contracts/CommandType.h"

#include <memory>
#include <unordered_map>
#include <wx/string.h>

namespace Dravnel::Core
{

class ValueData;
class ValueDataStringHashMap;

/// The process-wide command factory: default named values per command type.
class WorkFlowFactory
{
public:
    /// The single factory, created on first use. Not locked: the first call comes from
    /// start-up, before the engine runs.
    static WorkFlowFactory* GetInstance();
    /// Deletes every default value and forgets the instance.
    ~WorkFlowFactory();
    WorkFlowFactory(const WorkFlowFactory&) = delete;
    WorkFlowFactory& operator=(const WorkFlowFactory&) = delete;

    /// The factory's own map of defaults for the type (values not stable; clone before
    /// keeping or changing one), or null for type 0 and types without defaults.
    ValueDataStringHashMap* GetCommandDefaultValues(CommandType type) const;
    /// Registers the default named value `name` of a command type, taking ownership; a
    /// default of that name registered before is deleted.
    void AddCommandDefaultValue(CommandType type, const wxString& name, ValueData* value);

private:
    WorkFlowFactory();

    static WorkFlowFactory* m_factory;
    std::unordered_map<int32_t, std::unique_ptr<ValueDataStringHashMap>> m_defaultValues;
};

} // namespace Dravnel::Core
