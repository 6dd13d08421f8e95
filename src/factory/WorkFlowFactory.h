#pragma once

#include "contracts/CommandType.h"
#include "data/ClassValue.h"
#include "data/ValueData.h"
#include "factory/ICommandFactory.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <wx/string.h>

namespace Dravnel::Core
{

class Clonable;
class IWorkflow;
class ValueDataStringHashMap;

/// The process-wide command factory: the one place that knows the command kinds. It makes
/// command objects through creators registered per type, makes workflows, and holds the
/// default named values of each type.
///
/// Threads: after start-up the defaults are only read, by many threads at once, without a
/// lock; values handed out are never changed in place (callers clone what they keep). The
/// creators are registered at start-up (or by tests) and read under their own lock.
class WorkFlowFactory : public ICommandFactory
{
public:
    /// Makes the command object of a definition; the caller owns it.
    using CommandCreator = std::function<ICommand*(CommandData*)>;

    /// The single factory, created with its defaults on first use. Not locked: the first
    /// call comes from start-up, before the engine runs.
    static WorkFlowFactory* GetInstance();
    /// Deletes every default value and forgets the instance.
    ~WorkFlowFactory() override;
    WorkFlowFactory(const WorkFlowFactory&) = delete;
    WorkFlowFactory& operator=(const WorkFlowFactory&) = delete;

    /// Registers the creator of a command type for every factory instance of the process; a
    /// null creator removes the type's creator.
    static void RegisterCommand(CommandType type, CommandCreator creator);

    /// A new command for the definition's type, or null for a type without a creator.
    ICommand* GetCommand(CommandData* commandData) override;
    /// A new workflow, owned by the caller.
    IWorkflow* CreateWorkflow() const;

    /// The factory's own map of defaults for the type (values not stable; clone before
    /// keeping or changing one), or null for type 0 and types without defaults.
    ValueDataStringHashMap* GetCommandDefaultValues(CommandType type) const;
    /// Registers the default named value `name` of a command type, taking ownership; a
    /// default of that name registered before is deleted.
    void AddCommandDefaultValue(CommandType type, const wxString& name, ValueData* value);

private:
    WorkFlowFactory();

    /// The defaults of the five command types.
    void InitData();
    static ValueData* NewValue(ValueData::ValueDataType kind, int value);
    static ValueData* NewValue(ValueData::ValueDataType kind, const wxString& value);
    static ValueData* NewValue(ValueData::ValueDataType kind, ClassValue::ValueType type);
    /// An object value holding `object`, which it takes over.
    static ValueData* NewValue(ValueData::ValueDataType kind, Clonable* object);

    static WorkFlowFactory* m_factory;
    std::unordered_map<int32_t, std::unique_ptr<ValueDataStringHashMap>> m_defaultValues;
};

} // namespace Dravnel::Core
