#pragma once

#include "factory/commands/IAbortSupport.h"

namespace Dravnel::Core
{

class ValueDataStringHashMap;
class WorkflowResultData;
struct WorkflowInputData;

/// One run of a site workflow as a workflow thread drives it: `Create` once, then
/// `ExecuteCommands` until it answers false; `Stop` may come from another thread.
class IWorkflow : public IAbortSupport
{
public:
    ~IWorkflow() override = default;
    virtual ValueDataStringHashMap* GetVariables() = 0;
    virtual bool Stop() = 0;
    /// False only while a step runs.
    virtual bool IsFinished() = 0;
    /// One step; false once the run has ended and its result is ready.
    virtual bool ExecuteCommands() = 0;
    /// Prepares the run; false when it was prepared before.
    virtual bool Create(const WorkflowInputData& input) = 0;
    /// The run's result, null before the end; owned by the workflow.
    virtual WorkflowResultData* GetResult() = 0;
};

} // namespace Dravnel::Core
