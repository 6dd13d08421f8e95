#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace Dravnel::Core
{

class StopWorkflowThread;
class WorkflowThread;

/// The thread set of one thread group: up to `max` workflow threads, created once and
/// reused for every run. Owns its threads and the stopper threads of `Stop`.
///
/// Threads: `GetFree` runs on the engine thread and on the main thread at once; every
/// operation on the set holds the set's lock, and a reserved thread (state 3) is handed to
/// one caller only. No operation waits for a workflow while holding the lock: surplus
/// threads are ended only when free. Stopper threads are joined (under their own lock)
/// before a thread they point at is deleted.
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
    /// Sends every thread the stop signal from a stopper thread of its own.
    bool Stop();
    /// The number of threads in the set.
    size_t GetCount() const;
    int GetMax() const;

private:
    /// Waits for the stopper threads started so far and deletes them.
    void JoinStoppers();
    static void EndThread(WorkflowThread* thread);

    mutable std::recursive_mutex m_lock;
    int m_max = 0;
    std::vector<WorkflowThread*> m_threads;
    std::mutex m_stoppersLock;
    std::vector<StopWorkflowThread*> m_stoppers;
};

} // namespace Dravnel::Core
