#pragma once

#include "contracts/CommandTypeID.h"
#include "data/ValueDataStringHashMap.h"
#include "factory/workflows/IWorkflow.h"
#include "factory/workflows/WorkflowExecutionContext.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace Dravnel::Core
{

class CommandData;
class CommandResultData;
class ICommand;
class SearchCriteria;
class SharedData;
class WorkflowContext;
class WorkflowData;

/// One run of a site workflow for one search request: prepares the named values its
/// commands share, then runs the commands one step at a time, each command naming the next
/// through its result. Owns its context, its workflow-wide values, its result, its copy of
/// the search request and the command objects it creates.
///
/// Threads: `Create` runs on the thread that hands the run out (engine or main thread),
/// `ExecuteCommands` on the workflow thread, `Stop` on a stopping thread. The stopped and
/// idle flags and the current command are atomic; command objects live as long as the
/// workflow, so the current command reached by `Stop` is always valid.
class Workflow : public IWorkflow
{
public:
    /// Step End, empty run values, no result.
    Workflow();
    ~Workflow() override;
    Workflow(const Workflow&) = delete;
    Workflow& operator=(const Workflow&) = delete;

    bool IsCanBeAbort() override { return m_canBeAbort.load(); }
    ValueDataStringHashMap* GetVariables() override { return &m_variables; }
    /// Sets stopped (acted on at the next step, and at once during a repeat's pause) and
    /// stops the current command.
    bool Stop() override;
    bool IsFinished() override { return m_idle.load(); }
    bool ExecuteCommands() override;
    /// Takes the criteria copy over, copies the engine context and fills the defaults of
    /// every command type of the definition. A refused input stays the caller's.
    bool Create(const WorkflowInputData& input) override;
    WorkflowResultData* GetResult() override { return m_result.get(); }

    /// The step the run stands at.
    WorkflowExecutionContext::Step GetStep() const { return m_executionContext.GetStep(); }

private:
    /// One step of the machine; false once the run has ended.
    bool Step();
    bool EndRun();
    /// Runs the current command (again, after the repeat's pause, when `repeat`) and moves
    /// on: to the next command after a success, to the repeat step after a failure.
    void RunCurrentCommand(bool repeat);
    /// After a successful command: on to the next command, or the end.
    void AfterSuccess(CommandResultData* result);
    ICommand* NextCommand(const CommandTypeID& id);
    /// Ends the run as failed when the definition holds the command it is to run next but no
    /// command object can be made for it: a run that skipped its work is no successful search.
    void FailMissingCommand(const CommandTypeID& id);
    ICommand* GetFirstCommand();
    ICommand* GetInstanceCommand(const CommandTypeID& id);
    bool CreateCommand(ICommand* command, CommandResultData* previous);
    bool ExecuteCommand(ICommand* command, CommandResultData* previous, CommandResultData*& result);
    bool RepeatCommand(ICommand* command, CommandResultData* previous, CommandResultData*& result);
    bool IsRepeat();
    void InitDefaultValuesData();

    std::unique_ptr<WorkflowContext> m_context;
    std::unique_ptr<SharedData> m_commandsSharedData;
    std::unique_ptr<WorkflowResultData> m_result;
    /// The failure of a command that could not be made; no command owns it.
    std::unique_ptr<CommandResultData> m_missingCommand;
    std::unique_ptr<SearchCriteria> m_searchCriteria;
    WorkflowExecutionContext m_executionContext;
    /// In the order first reached; may hold null entries.
    std::vector<std::unique_ptr<ICommand>> m_commands;
    std::atomic<bool> m_canBeAbort{true};
    ValueDataStringHashMap m_variables;
    WorkflowData* m_workflowData = nullptr; // not owned
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_idle{true};
    /// Wakes a repeat's pause when the run is stopped.
    std::mutex m_pauseLock;
    std::condition_variable m_pauseWake;
};

} // namespace Dravnel::Core
