#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

namespace Dravnel::Core
{

/// A readers-writer lock for data that many threads read at once and few change. A reader
/// counts itself in the slot of its thread, each slot on a cache line of its own, so readers
/// on different threads write no shared memory and do not slow each other down: one atomic
/// add to lock, one to unlock. A writer takes the writer mutex, raises the writer flag and
/// waits until every slot is empty; a reader that finds the flag raised steps back and waits
/// on the writer mutex, so writers go first and nobody spins while a long write runs.
/// Threads take slots in the order they first lock (beyond the slot count they share slots,
/// which stays correct). Meets the SharedMutex requirements, so it works with
/// std::shared_lock and std::unique_lock; not recursive.
class ReadMostlyLock
{
public:
    ReadMostlyLock() = default;
    ReadMostlyLock(const ReadMostlyLock&) = delete;
    ReadMostlyLock& operator=(const ReadMostlyLock&) = delete;

    void lock();
    void unlock();
    void lock_shared();
    void unlock_shared();

private:
    static constexpr size_t SLOTS = 64;
    /// The slot of the calling thread, fixed for the thread's life.
    static size_t ThreadSlot();

    struct alignas(64) Slot
    {
        std::atomic<size_t> readers{0};
    };
    std::array<Slot, SLOTS> m_slots;
    alignas(64) std::atomic<bool> m_writing{false};
    std::mutex m_writer;
};

} // namespace Dravnel::Core
