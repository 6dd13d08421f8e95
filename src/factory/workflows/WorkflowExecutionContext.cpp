/*
 * Puts a run's state back to its start, so that the next step leads to the first command.
 */
#include "factory/workflows/WorkflowExecutionContext.h"

namespace Dravnel::Core
{

void WorkflowExecutionContext::Clear()
{
    SetCommand(nullptr);
    m_previousResult = nullptr;
    m_errorResult = nullptr;
    m_commandTypeId = CommandTypeID::GetEmpty();
    m_repeat = 0;
    m_step = STEP_BEGIN;
}

} // namespace Dravnel::Core
