#pragma once

#include "factory/commands/IAbortSupport.h"

namespace Dravnel::Core
{

class CommandData;
class CommandResultData;
struct CommandInputData;
class ValueDataStringHashMap;

/// One step of a site workflow, as the workflow step machine drives it: `Create` before
/// every run, then `Execute`; `Stop` may come from another thread at any time.
class ICommand : public IAbortSupport
{
public:
    ~ICommand() override = default;
    /// Prepares one run from the inputs; the same object may be prepared and run again.
    virtual bool Create(const CommandInputData& input) = 0;
    /// The result of the last run, owned by the command.
    virtual CommandResultData* GetResult() = 0;
    virtual ValueDataStringHashMap* GetConstants() = 0;
    virtual ValueDataStringHashMap* GetVariables() = 0;
    /// Runs the command on the calling thread; false when it failed.
    virtual bool Execute() = 0;
    /// The command factory's defaults for the command's type, or null.
    virtual ValueDataStringHashMap* GetDefaultValues() = 0;
    /// The command's definition in the site definition.
    virtual CommandData* GetCommandData() = 0;
    /// Asks the command to end its work soon; callable from any thread.
    virtual bool Stop() = 0;
};

} // namespace Dravnel::Core
