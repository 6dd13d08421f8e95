#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <wx/thread.h>

namespace Dravnel::Core
{

class AbstractCommand;
class ThreadPool;

/// The base of a pooled worker (page download, file download, detail page). It lives as
/// long as its pool and is reused: a command takes it from the pool (`ThreadPool::GetFree`),
/// hands it work through the worker's own `Init`, which ends in `SetWork`, and waits for it.
///
/// Threads: the command's thread and the pool write the flags (`MarkAsBusy`, `SetWork`);
/// the worker's own thread runs `Execute` and frees itself; other threads read the flags.
/// They are atomic, and the input is stored before the work is announced.
class CommandThread : public wxThread
{
public:
    /// A joinable thread, free and without work.
    CommandThread();
    ~CommandThread() override = default;

    /// No command and the free flag set.
    virtual bool IsFree() const;
    /// True when the worker does not work for the command.
    bool IsFree(const AbstractCommand* command) const;
    /// Taken by a caller of `GetFree`, work not yet given.
    void MarkAsBusy() { m_free.store(false); }
    bool HasWork() const { return m_hasWork.load(); }
    /// The command the worker works for, null when idle.
    AbstractCommand* GetCommand() const { return m_command.load(); }
    /// The worker result of the command that this worker writes.
    size_t GetResultIndex() const { return m_resultIndex.load(); }
    /// Asks the loop to end and wakes it; the pool joins the thread afterwards.
    void RequestEnd();

protected:
    /// Until asked to end: runs `Execute` when given work, else sleeps until given work or
    /// asked to end. An exception out of `Execute` is logged and becomes the worker's failed
    /// result.
    ExitCode Entry() override;
    /// One piece of work, on the worker's thread.
    virtual void Execute() = 0;
    /// Announces the work and wakes the worker: called by the worker's `Init` once its input
    /// is stored.
    void SetWork(AbstractCommand* command, size_t resultIndex);

private:
    friend class ThreadPool;

    /// The end of a piece of work: no command, no work, free; tells the command and the pool.
    void FinishWork();

    ThreadPool* m_pool = nullptr; // not owned; the pool outlives its workers
    std::atomic<AbstractCommand*> m_command{nullptr};
    std::atomic<size_t> m_resultIndex{0};
    std::atomic<bool> m_hasWork{false};
    std::atomic<bool> m_free{true};
    std::atomic<bool> m_endRequested{false};
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
};

} // namespace Dravnel::Core
