#pragma once

#include "contracts/CommandTypeID.h"

#include <atomic>
#include <cstdint>

namespace Dravnel::Core
{

class CommandResultData;
class ICommand;

/// Where a workflow run stands: the step, the current command and its id, the repeat count
/// and the results the next step needs. Holds no ownership.
///
/// Threads: the workflow thread writes it; the current command is also read by the thread
/// that stops the run, so it is atomic.
class WorkflowExecutionContext
{
public:
    enum Step : uint32_t
    {
        STEP_BEGIN = 0,
        STEP_NEXT_COMMAND = 1,
        STEP_EXECUTE_COMMAND = 2,
        STEP_REPEAT_COMMAND = 3,
        STEP_END = 4
    };

    /// Everything cleared, step End.
    WorkflowExecutionContext() = default;
    WorkflowExecutionContext(const WorkflowExecutionContext&) = delete;
    WorkflowExecutionContext& operator=(const WorkflowExecutionContext&) = delete;

    /// No command, no results, id {0, 0}, repeat count 0, step Begin.
    void Clear();

    ICommand* GetCommand() const { return m_command.load(); }
    void SetCommand(ICommand* command) { m_command.store(command); }
    Step GetStep() const { return m_step; }
    void BeginStep() { m_step = STEP_BEGIN; }
    void NextCommandStep() { m_step = STEP_NEXT_COMMAND; }
    void ExecuteCommandStep() { m_step = STEP_EXECUTE_COMMAND; }
    void RepeatCommandStep() { m_step = STEP_REPEAT_COMMAND; }
    void EndStep() { m_step = STEP_END; }
    uint32_t IncRepeat() { return ++m_repeat; }
    void ClearRepeat() { m_repeat = 0; }
    uint32_t GetRepeat() const { return m_repeat; }
    CommandResultData* GetPreviosResult() const { return m_previousResult; }
    void SetPreviosResult(CommandResultData* result) { m_previousResult = result; }
    CommandResultData* GetErrorResult() const { return m_errorResult; }
    void SetErrorResult(CommandResultData* result) { m_errorResult = result; }
    void ClearErrorResult() { m_errorResult = nullptr; }
    const CommandTypeID& GetCommandTypeId() const { return m_commandTypeId; }
    void SetCommandTypeId(const CommandTypeID& id) { m_commandTypeId = id; }

private:
    std::atomic<ICommand*> m_command{nullptr}; // not owned
    Step m_step = STEP_END;
    uint32_t m_repeat = 0;
    CommandResultData* m_previousResult = nullptr; // not owned
    CommandResultData* m_errorResult = nullptr;    // not owned
    CommandTypeID m_commandTypeId;
};

} // namespace Dravnel::Core
