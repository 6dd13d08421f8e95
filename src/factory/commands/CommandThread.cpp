#include "factory/commands/CommandThread.h"

#include "factory/CurrentExceptionText.h"
#include "factory/commands/AbstractCommand.h"
#include "factory/commands/ThreadPool.h"

#include <wx/log.h>

namespace Dravnel::Core
{

CommandThread::CommandThread() : wxThread(wxTHREAD_JOINABLE) {}

bool CommandThread::IsFree() const { return !m_command.load() && m_free.load(); }

bool CommandThread::IsFree(const AbstractCommand* command) const { return m_command.load() != command; }

void CommandThread::RequestEnd()
{
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_endRequested.store(true);
    }
    m_wake.notify_all();
}

void CommandThread::SetWork(AbstractCommand* command, size_t resultIndex)
{
    m_resultIndex.store(resultIndex);
    m_command.store(command);
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_hasWork.store(true);
    }
    m_wake.notify_all();
}

wxThread::ExitCode CommandThread::Entry()
{
    // Named after its pool for whoever lists the process's threads (a profiler, /proc).
    if (m_pool)
        SetNameForCurrent(m_pool->GetName());
    // Work and the end are announced through the condition variable, so a worker starts at
    // once and sleeps in between. A worker is paused only while it was never handed out,
    // and the pool resumes it before giving it work: the pause may wait until then.
    while (!m_endRequested.load() && !TestDestroy())
    {
        if (m_hasWork.load())
        {
            try
            {
                Execute();
            }
            catch (...)
            {
                const wxString text = CurrentExceptionText();
                wxLogError("Worker failed with an exception: %s", text);
                if (AbstractCommand* command = m_command.load())
                    command->SetThreadResultError(m_resultIndex.load(), text);
            }
            FinishWork();
            continue;
        }
        std::unique_lock<std::mutex> lock(m_wakeLock);
        m_wake.wait(lock, [this] { return m_hasWork.load() || m_endRequested.load(); });
    }
    return nullptr;
}

void CommandThread::FinishWork()
{
    // The command may return from its wait and be deleted as soon as it sees this worker
    // free, so the flags change under its lock and the worker touches the command no more
    // once the lock is released.
    AbstractCommand* command = m_command.load();
    if (command)
    {
        std::lock_guard<std::mutex> guard(command->m_workersLock);
        m_command.store(nullptr);
        m_hasWork.store(false);
        m_free.store(true);
        command->m_workerDone.notify_all();
    }
    else
    {
        m_hasWork.store(false);
        m_free.store(true);
    }
    if (m_pool)
        m_pool->NotifyFree();
}

} // namespace Dravnel::Core
