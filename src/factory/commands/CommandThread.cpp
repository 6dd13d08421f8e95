#include "factory/commands/CommandThread.h"

#include "factory/CurrentExceptionText.h"
#include "factory/commands/AbstractCommand.h"
#include "factory/commands/ThreadPool.h"

#include <chrono>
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
    // Work is announced through the condition variable, so a worker starts at once; the
    // 100 ms bound only keeps it calling TestDestroy, where a pause takes effect.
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
        m_wake.wait_for(lock, std::chrono::milliseconds(100),
                        [this] { return m_hasWork.load() || m_endRequested.load(); });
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
