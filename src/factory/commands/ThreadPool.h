#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

class CommandThread;

/// A named pool of long-lived workers shared by the commands of every workflow run. The pool
/// owns its workers; it never creates them itself (`AddThread`, `TopUp`).
///
/// Threads: several workflow threads take workers at once. `GetFree`, `AddThread`,
/// `SetPoolSize`, the shrinking and `Wait`'s walk run under the pool's lock, so a worker
/// goes to exactly one caller; `Wait` sleeps and workers are joined without it.
class ThreadPool
{
public:
    /// No threads, size 15.
    explicit ThreadPool(const wxString& name);
    /// Asks every worker to end, wakes it and joins it, then deletes it. Runs after
    /// monitoring has stopped, when the workers are idle.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// Starts the worker and keeps it paused until it is first handed out; on failure logs
    /// "Can't create the thread!", deletes it and returns false.
    bool AddThread(CommandThread* thread);
    /// Adds workers made by `make` until the pool holds its size; stops at the first worker
    /// that cannot be started.
    void TopUp(const std::function<CommandThread*()>& make);
    /// One idle worker, marked busy, or null (logged) when all are busy. While the pool holds
    /// more workers than its size, each idle worker found is ended and removed instead.
    CommandThread* GetFree();
    /// Returns when no worker is busy.
    void Wait();

    void SetPoolSize(int size);
    int GetPoolSize() const;
    /// The number of workers held.
    int GetPoolCount() const;
    const wxString& GetName() const { return m_name; }

    /// How many times a worker has come free so far; with `WaitForFree` a caller sleeps
    /// until a worker comes free after it looked.
    uint64_t GetFreedCount() const;
    /// Returns when the count has moved past `seen` or after `timeout`.
    void WaitForFree(uint64_t seen, std::chrono::milliseconds timeout);

private:
    friend class CommandThread;

    void NotifyFree();
    /// Ends, joins and deletes a worker that has no work; called without the pool's lock.
    static void EndThread(CommandThread* thread);

    std::vector<CommandThread*> m_threads;
    const wxString m_name;
    int m_poolSize = 15;
    mutable std::mutex m_lock;

    mutable std::mutex m_freeLock;
    std::condition_variable m_freed;
    uint64_t m_freedCount = 0;
};

} // namespace Dravnel::Core
