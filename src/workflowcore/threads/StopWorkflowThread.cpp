/*
 * Sends the signal from its own thread and joins it on destruction; the target must live until
 * then.
 */
#include "workflowcore/threads/StopWorkflowThread.h"

#include "workflowcore/threads/WorkflowThread.h"

namespace Dravnel::Core
{

StopWorkflowThread::StopWorkflowThread(WorkflowThread* target) : m_thread([target] { target->SendStopSignal(); }) {}

StopWorkflowThread::~StopWorkflowThread() { m_thread.join(); }

} // namespace Dravnel::Core
