#include "factory/commands/ThreadPool.h"

#include "factory/commands/CommandThread.h"

#include <algorithm>
#include <cstddef>
#include <wx/log.h>

namespace Dravnel::Core
{

ThreadPool::ThreadPool(const wxString& name) : m_name(name) {}

ThreadPool::~ThreadPool()
{
    std::vector<CommandThread*> threads;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        threads.swap(m_threads);
    }
    // All are asked first so that they wind down together; joining then waits for each.
    for (CommandThread* thread : threads)
        thread->RequestEnd();
    for (CommandThread* thread : threads)
        EndThread(thread);
}

bool ThreadPool::AddThread(CommandThread* thread)
{
    std::lock_guard<std::mutex> guard(m_lock);
    thread->m_pool = this;
    if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR)
    {
        wxLogError("Can't create the thread!");
        delete thread;
        return false;
    }
    thread->Pause();
    m_threads.push_back(thread);
    return true;
}

void ThreadPool::TopUp(const std::function<CommandThread*()>& make)
{
    while (GetPoolCount() < GetPoolSize())
        if (!AddThread(make()))
            return;
}

CommandThread* ThreadPool::GetFree()
{
    CommandThread* found = nullptr;
    std::vector<CommandThread*> surplus;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (size_t i = 0; i < m_threads.size() && !found;)
        {
            CommandThread* thread = m_threads[i];
            if (thread->IsPaused())
            {
                thread->MarkAsBusy();
                thread->Resume();
            }
            else if (thread->IsFree())
                thread->MarkAsBusy();
            else
            {
                ++i;
                continue;
            }
            if (m_threads.size() <= static_cast<size_t>(std::max(m_poolSize, 0)))
                found = thread;
            else
            {
                // The size was lowered: an idle worker beyond it ends instead of being
                // handed out.
                surplus.push_back(thread);
                m_threads.erase(m_threads.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // Joined without the pool's lock, so that other callers are not held up meanwhile.
    for (CommandThread* thread : surplus)
        EndThread(thread);
    if (!found)
        wxLogMessage("No free for %s", m_name);
    return found;
}

void ThreadPool::Wait()
{
    for (;;)
    {
        const uint64_t seen = GetFreedCount();
        bool busy = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (CommandThread* thread : m_threads)
                if (!thread->IsPaused() && !thread->IsFree())
                {
                    busy = true;
                    break;
                }
        }
        if (!busy)
            return;
        WaitForFree(seen, std::chrono::milliseconds(50));
    }
}

void ThreadPool::SetPoolSize(int size)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_poolSize = size;
}

int ThreadPool::GetPoolSize() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_poolSize;
}

int ThreadPool::GetPoolCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_threads.size());
}

uint64_t ThreadPool::GetFreedCount() const
{
    std::lock_guard<std::mutex> guard(m_freeLock);
    return m_freedCount;
}

void ThreadPool::WaitForFree(uint64_t seen, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_freeLock);
    m_freed.wait_for(lock, timeout, [this, seen] { return m_freedCount != seen; });
}

void ThreadPool::NotifyFree()
{
    {
        std::lock_guard<std::mutex> guard(m_freeLock);
        ++m_freedCount;
    }
    m_freed.notify_all();
}

void ThreadPool::EndThread(CommandThread* thread)
{
    // A joinable thread that has left its loop is joined by Wait (Delete would leave an
    // ended thread unjoined); a worker never handed out is still paused and must run on
    // to see the request.
    thread->RequestEnd();
    if (thread->IsPaused())
        thread->Resume();
    thread->Wait();
    delete thread;
}

} // namespace Dravnel::Core
