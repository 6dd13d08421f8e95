#pragma once

#include <array>
#include <cstddef>
#include <shared_mutex>

// GCC and clang name a ThreadSanitizer build differently.
#if defined(__SANITIZE_THREAD__)
#define DRAVNEL_THREAD_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define DRAVNEL_THREAD_CHECKED 1
#endif
#endif

namespace Dravnel::Core
{

/// A readers-writer lock for data that many threads read at once and few change. A reader
/// locks only the slot of its thread, each slot on a cache line of its own, so readers on
/// different threads write no shared memory and do not slow each other down; a writer
/// locks every slot. Threads take slots in the order they first lock (beyond the slot count
/// they share slots, which stays correct). Meets the SharedMutex requirements, so it works
/// with std::shared_lock and std::unique_lock; not recursive.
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
#if defined(DRAVNEL_THREAD_CHECKED)
    // ThreadSanitizer follows at most 64 locks held by one thread at once, and a writer
    // holds every slot: the thread-checked build shares fewer slots, the same code paths.
    static constexpr size_t SLOTS = 16;
#else
    static constexpr size_t SLOTS = 64;
#endif
    /// The slot of the calling thread, fixed for the thread's life.
    static size_t ThreadSlot();

    struct alignas(64) Slot
    {
        std::shared_mutex mutex;
    };
    std::array<Slot, SLOTS> m_slots;
};

} // namespace Dravnel::Core
