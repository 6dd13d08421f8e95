#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Dravnel::Core
{

class WorkflowThread;

/// The thread set of one thread group: up to `max` workflow threads, created once and
/// reused for every run. Owns its threads and the stopper threads of `Stop`.
///
/// Threads: `GetFree` runs on the engine thread and on the main thread at once; every
/// operation on the set holds the set's lock, and a reserved thread (state 3) is handed to
/// one caller only. No thread is joined while the lock is held (joining from the main
/// thread takes the toolkit's own lock again): a surplus thread leaves the set under the
/// lock and is ended after it, and none leaves while stopper threads, which point at the
/// set's threads, are under way. Stoppers are joined outside the lock.
class WorkflowThreadInformation
{
public:
    explicit WorkflowThreadInformation(int count);
    /// Stops every run and waits for each thread to end.
    ~WorkflowThreadInformation();
    WorkflowThreadInformation(const WorkflowThreadInformation&) = delete;
    WorkflowThreadInformation& operator=(const WorkflowThreadInformation&) = delete;

    /// Raises the count by creating and running new threads at once; a lower count only
    /// lowers `max`, and `GetFree` removes the surplus one free thread at a time. Returns n.
    int SetMax(int n);
    /// A reserved free thread, or null (also when a surplus free thread was removed).
    WorkflowThread* GetFree();
    /// Pauses every running thread; stops at the first failure. True when none failed.
    bool Pause();
    /// Resumes every paused thread; stops at the first failure. True when none failed.
    bool Resume();
    /// Sends every thread the stop signal, each from a stopper thread of its own, and
    /// returns once every signal has been sent (not when the runs have ended).
    bool Stop();
    /// Called whenever a thread of the set has become free (on that thread, or on the
    /// caller of `GetFree` or `AddTask` that released a reservation); set before the first
    /// run and not changed while runs are under way. It must return at once.
    void SetFreeListener(std::function<void()> listener) { m_freeListener = std::move(listener); }
    /// A thread of the set has become free.
    void ThreadFreed() const;
    /// The number of threads in the set.
    size_t GetCount() const;
    /// The number of them that wait for a run.
    size_t GetFreeCount() const;
    int GetMax() const;

private:
    static void EndThread(WorkflowThread* thread);

    mutable std::recursive_mutex m_lock;
    int m_max = 0;
    std::vector<WorkflowThread*> m_threads;
    /// The number of `Stop` calls whose stoppers are under way.
    int m_stopping = 0;
    std::function<void()> m_freeListener;
};

} // namespace Dravnel::Core
