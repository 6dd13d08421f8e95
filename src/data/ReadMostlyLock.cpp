#include "data/ReadMostlyLock.h"

#include <atomic>

namespace Dravnel::Core
{

size_t ReadMostlyLock::ThreadSlot()
{
    static std::atomic<size_t> next{0};
    thread_local const size_t slot = next.fetch_add(1, std::memory_order_relaxed) % SLOTS;
    return slot;
}

void ReadMostlyLock::lock()
{
    // Always in slot order, so two writers cannot each hold a part of the slots.
    for (Slot& slot : m_slots)
        slot.mutex.lock();
}

void ReadMostlyLock::unlock()
{
    for (auto slot = m_slots.rbegin(); slot != m_slots.rend(); ++slot)
        slot->mutex.unlock();
}

void ReadMostlyLock::lock_shared() { m_slots[ThreadSlot()].mutex.lock_shared(); }

void ReadMostlyLock::unlock_shared() { m_slots[ThreadSlot()].mutex.unlock_shared(); }

} // namespace Dravnel::Core
