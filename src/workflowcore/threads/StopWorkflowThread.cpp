#include "workflowcore/threads/StopWorkflowThread.h"

#include "workflowcore/threads/WorkflowThread.h"

namespace Dravnel::Core
{

wxThread::ExitCode StopWorkflowThread::Entry()
{
    m_target->SendStopSignal();
    return nullptr;
}

} // namespace Dravnel::Core
