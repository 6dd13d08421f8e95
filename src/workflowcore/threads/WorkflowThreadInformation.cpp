/*
 * Keeps a set of workflow threads under one recursive lock. `SetMax` adds threads at once, while a
 * lowered maximum takes effect bit by bit in `GetFree`, which otherwise reserves an idle thread
 * for the caller. `Stop` signals the threads in parallel, and a counter keeps its targets in the
 * set meanwhile. Threads that leave the set are joined after the lock is released.
 */
#include "workflowcore/threads/WorkflowThreadInformation.h"

#include "workflowcore/threads/StopWorkflowThread.h"
#include "workflowcore/threads/WorkflowThread.h"

#include <algorithm>
#include <system_error>
#include <wx/log.h>

namespace Dravnel::Core
{

WorkflowThreadInformation::WorkflowThreadInformation(int count) { SetMax(count); }

WorkflowThreadInformation::~WorkflowThreadInformation()
{
    std::vector<WorkflowThread*> threads;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // Emptying the set under the lock leaves nothing for another call to reserve while the
        // threads are ended.
        threads.swap(m_threads);
    }
    // Signalling all threads before joining the first lets their runs wind down side by side
    // instead of one after another.
    for (WorkflowThread* thread : threads)
        thread->SendStopSignal();
    for (WorkflowThread* thread : threads)
        EndThread(thread);
}

int WorkflowThreadInformation::SetMax(int n)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int before = m_max;
    for (int i = m_max; i < n; ++i)
    {
        auto* thread = new WorkflowThread(this, true);
        if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR)
        {
            wxLogError("A workflow thread could not be started.");
            delete thread;
            continue;
        }
        m_threads.push_back(thread);
    }
    // Lowering from 6 to 3 only stores the 3; busy threads finish their runs undisturbed.
    m_max = n;
    // New threads count as freed ones, so the listener hears of them too. It runs here with the
    // set's lock held.
    if (n > before)
        ThreadFreed();
    return n;
}

// Runs on whichever thread freed the workflow thread: its own at the end of a run, the caller's
// when a reservation is dropped.
void WorkflowThreadInformation::ThreadFreed() const
{
    if (m_freeListener)
        m_freeListener();
}

WorkflowThread* WorkflowThreadInformation::GetFree()
{
    WorkflowThread* surplus = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        const auto found = std::find_if(m_threads.begin(), m_threads.end(),
                                        [](WorkflowThread* thread)
                                        { return thread->GetCurrentState() == AbstractThread::STATE_STOPPED; });
        if (found == m_threads.end())
            return nullptr;
        WorkflowThread* thread = *found;
        // Reserving under the same lock as the search keeps a second caller from finding this
        // thread free.
        thread->Used();
        // With a maximum of 3 and 6 threads, three calls that find a free thread each remove one
        // and return null; the next gets its thread.
        if (m_threads.size() <= static_cast<size_t>(std::max(m_max, 0)))
            return thread;
        // A surplus thread: it leaves the set, unless stoppers still point at it; then it
        // is left free for a later call.
        if (m_stopping > 0)
        {
            thread->Stop();
            return nullptr;
        }
        m_threads.erase(found);
        surplus = thread;
    }
    // The thread is reserved and has no run, so the join is short, and outside the lock it holds
    // up nobody.
    EndThread(surplus);
    return nullptr;
}

bool WorkflowThreadInformation::Pause()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The first failure ends the loop and leaves earlier threads paused. Paused threads are
    // skipped, so the call can be repeated.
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
    std::vector<std::unique_ptr<StopWorkflowThread>> stoppers;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // A counter rather than a flag, as two calls may overlap. While it is above zero `GetFree`
        // deletes no thread a stopper points at.
        ++m_stopping;
        for (WorkflowThread* thread : m_threads)
        {
            // A stopper that cannot be started leaves the signal to the calling thread.
            try
            {
                stoppers.push_back(std::make_unique<StopWorkflowThread>(thread));
            }
            catch (const std::system_error& error)
            {
                wxLogError("A stopper thread could not be started: %s", error.what());
                thread->SendStopSignal();
            }
        }
    }
    // Joins the stoppers. This has to come before the counter drops, and without the lock, so that
    // a slow stop does not block the set.
    stoppers.clear();
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    --m_stopping;
    return true;
}

size_t WorkflowThreadInformation::GetCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_threads.size();
}

size_t WorkflowThreadInformation::GetFreeCount() const
{
    // Surplus threads count too, so a result above zero does not promise that `GetFree` returns a
    // thread.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<size_t>(std::count_if(m_threads.begin(), m_threads.end(),
                                             [](WorkflowThread* thread)
                                             { return thread->GetCurrentState() == AbstractThread::STATE_STOPPED; }));
}

int WorkflowThreadInformation::GetMax() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_max;
}

// The thread must have left the set already, since it is deleted here. Blocks until a run under
// way has reported its result.
void WorkflowThreadInformation::EndThread(WorkflowThread* thread)
{
    // The loop ends on the request; a paused thread must run on to see it. A joinable
    // thread is joined by Wait whether or not it has already left its loop.
    thread->RequestEnd();
    if (thread->IsPaused())
        thread->Resume();
    thread->Wait();
    delete thread;
}

} // namespace Dravnel::Core
