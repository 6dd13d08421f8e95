#include "workflowcore/threads/WorkflowThreadInformation.h"

#include "workflowcore/threads/StopWorkflowThread.h"
#include "workflowcore/threads/WorkflowThread.h"

#include <wx/log.h>

namespace Dravnel::Core
{

WorkflowThreadInformation::WorkflowThreadInformation(int count) { SetMax(count); }

WorkflowThreadInformation::~WorkflowThreadInformation()
{
    JoinStoppers();
    std::vector<WorkflowThread*> threads;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        threads.swap(m_threads);
    }
    for (WorkflowThread* thread : threads)
        thread->SendStopSignal();
    for (WorkflowThread* thread : threads)
        EndThread(thread);
}

int WorkflowThreadInformation::SetMax(int n)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (int i = m_max; i < n; ++i)
    {
        auto* thread = new WorkflowThread(true);
        if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR)
        {
            wxLogError("A workflow thread could not be started.");
            delete thread;
            continue;
        }
        m_threads.push_back(thread);
    }
    m_max = n;
    return n;
}

WorkflowThread* WorkflowThreadInformation::GetFree()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto it = m_threads.begin(); it != m_threads.end(); ++it)
    {
        WorkflowThread* thread = *it;
        if (thread->GetCurrentState() != AbstractThread::STATE_STOPPED)
            continue;
        thread->Used();
        if (m_threads.size() <= static_cast<size_t>(m_max < 0 ? 0 : m_max))
            return thread;
        m_threads.erase(it);
        JoinStoppers();
        EndThread(thread);
        return nullptr;
    }
    return nullptr;
}

bool WorkflowThreadInformation::Pause()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (WorkflowThread* thread : m_threads)
        if (thread->IsAlive() && !thread->IsPaused() && !thread->Pause())
            return false;
    return true;
}

bool WorkflowThreadInformation::Resume()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (WorkflowThread* thread : m_threads)
        if (thread->IsPaused() && !thread->Resume())
            return false;
    return true;
}

bool WorkflowThreadInformation::Stop()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    JoinStoppers();
    std::lock_guard<std::mutex> stoppersGuard(m_stoppersLock);
    for (WorkflowThread* thread : m_threads)
    {
        auto* stopper = new StopWorkflowThread(thread);
        if (stopper->Create() != wxTHREAD_NO_ERROR || stopper->Run() != wxTHREAD_NO_ERROR)
        {
            delete stopper;
            thread->SendStopSignal();
            continue;
        }
        m_stoppers.push_back(stopper);
    }
    return true;
}

size_t WorkflowThreadInformation::GetCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_threads.size();
}

int WorkflowThreadInformation::GetMax() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_max;
}

void WorkflowThreadInformation::JoinStoppers()
{
    std::vector<StopWorkflowThread*> stoppers;
    {
        std::lock_guard<std::mutex> guard(m_stoppersLock);
        stoppers.swap(m_stoppers);
    }
    for (StopWorkflowThread* stopper : stoppers)
    {
        stopper->Wait();
        delete stopper;
    }
}

void WorkflowThreadInformation::EndThread(WorkflowThread* thread)
{
    // Delete of a joinable thread makes its loop end (resuming it when paused) and waits.
    thread->Delete();
    delete thread;
}

} // namespace Dravnel::Core
