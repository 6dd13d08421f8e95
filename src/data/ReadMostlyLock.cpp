#include "data/ReadMostlyLock.h"

#include <thread>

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
    m_writer.lock();
    // Sequentially consistent with the readers' count-then-check: either the reader sees the
    // flag and steps back, or the writer sees the reader's count and waits for it.
    m_writing.store(true, std::memory_order_seq_cst);
    for (Slot& slot : m_slots)
        while (slot.readers.load(std::memory_order_seq_cst) != 0)
            std::this_thread::yield();
}

void ReadMostlyLock::unlock()
{
    m_writing.store(false, std::memory_order_release);
    m_writer.unlock();
}

void ReadMostlyLock::lock_shared()
{
    std::atomic<size_t>& readers = m_slots[ThreadSlot()].readers;
    for (;;)
    {
        readers.fetch_add(1, std::memory_order_seq_cst);
        if (!m_writing.load(std::memory_order_seq_cst))
            return;
        readers.fetch_sub(1, std::memory_order_release);
        // Waits for the writer without spinning.
        std::lock_guard<std::mutex> wait(m_writer);
    }
}

void ReadMostlyLock::unlock_shared() { m_slots[ThreadSlot()].readers.fetch_sub(1, std::memory_order_release); }

} // namespace Dravnel::Core
