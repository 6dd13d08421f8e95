/*
 * Hands an input to a thread reserved from the set and passes each result on to the group's
 * callback. The other calls go straight to the set.
 */
#include "workflowcore/threads/GroupWorkflowThreads.h"

#include "data/SearchCriteria.h"
#include "factory/workflows/WorkflowInputData.h"
#include "workflowcore/threads/WorkflowThread.h"
#include "workflowcore/threads/WorkflowThreadInformation.h"

#include <wx/log.h>

namespace Dravnel::Core
{

GroupWorkflowThreads::GroupWorkflowThreads(int count)
    : m_information(std::make_unique<WorkflowThreadInformation>(count))
{
}

// Members are destroyed in reverse order, so without the reset the callback would be gone before
// the threads that still use it.
GroupWorkflowThreads::~GroupWorkflowThreads()
{
    // The threads report their last results through the callback while they end.
    m_information.reset();
}

void GroupWorkflowThreads::SetFreeListener(std::function<void()> listener)
{
    m_information->SetFreeListener(std::move(listener));
}

void GroupWorkflowThreads::SetThreadCount(int n) { m_information->SetMax(n); }

bool GroupWorkflowThreads::Pause() { return m_information->Pause(); }

bool GroupWorkflowThreads::Resume() { return m_information->Resume(); }

bool GroupWorkflowThreads::Stop() { return m_information->Stop(); }

bool GroupWorkflowThreads::AddTask(const WorkflowInputData& input)
{
    // The thread comes back already reserved, so each path below has to end in `Start` or `Stop`,
    // or it would never be free again.
    WorkflowThread* thread = m_information->GetFree();
    if (!thread)
    {
        if (input.criteria && input.criteria->GetType() == SearchCriteria::SEARCH_CRITERIA_RUNTIME)
            wxLogError("We do not run user click criteria, because we do not have free threads!");
        return false;
    }
    // Set before `Start`, because the run can report from its own thread as soon as it begins.
    thread->InitCallBack(this, &GroupWorkflowThreads::OnResult);
    if (thread->Init(input))
    {
        thread->Start();
        return true;
    }
    // Gives the reservation back, which also calls the free listener on the current thread.
    thread->Stop();
    return false;
}

void GroupWorkflowThreads::OnResult(const WorkflowResultData* result)
{
    if (m_callback)
        m_callback(result);
}

} // namespace Dravnel::Core
