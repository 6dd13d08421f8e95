#include "commands/PageMemory.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <list>
#include <malloc.h>
#include <mutex>

namespace Dravnel::Core
{

namespace
{

/// Blocks from this size on are mapped on their own (see `Gate`).
constexpr int LargeBlock = 1 << 20;

/// How often a waiting reservation asks its stop.
constexpr std::chrono::milliseconds StopPoll(50);

/// The bytes held and the line of reservations waiting for theirs: the first in line is
/// served once its bytes fit (or nothing is held); a waiter that stops leaves the line.
class Gate
{
public:
    Gate()
    {
        // Page texts of megabytes are made and freed by many workers. glibc raises its mmap
        // threshold to the size of the first such block freed, after which the blocks come
        // from the workers' arenas and stay there when freed: the process held gigabytes
        // after a pass of big pages. A fixed threshold keeps every large block mapped, and
        // gives it back to the system when it is freed.
        mallopt(M_MMAP_THRESHOLD, LargeBlock);
    }

    bool Reserve(uint64_t bytes, const std::function<bool()>& stopped)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const auto place = m_line.insert(m_line.end(), bytes);
        for (;;)
        {
            if (m_line.begin() == place && (m_held == 0 || m_held + bytes <= PageMemory::MaxBytesInFlight))
                break;
            if (stopped && stopped())
            {
                m_line.erase(place);
                lock.unlock();
                m_changed.notify_all(); // the next in line may be first now
                return false;
            }
            m_changed.wait_for(lock, StopPoll);
        }
        m_line.erase(place);
        m_held += bytes;
        m_peak = std::max(m_peak, m_held);
        lock.unlock();
        m_changed.notify_all(); // the next in line may fit as well
        return true;
    }

    void Give(uint64_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_held -= bytes;
        }
        m_changed.notify_all();
    }

    PageMemory::Accounting Get()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        PageMemory::Accounting accounting;
        accounting.held = m_held;
        accounting.peak = m_peak;
        accounting.waiting = static_cast<int>(m_line.size());
        return accounting;
    }

    void ResetPeak()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_peak = m_held;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::list<uint64_t> m_line;
    uint64_t m_held = 0;
    uint64_t m_peak = 0;
};

Gate& TheGate()
{
    static Gate gate;
    return gate;
}

} // namespace

void PageMemory::Reservation::Release()
{
    if (m_bytes == 0)
        return;
    TheGate().Give(m_bytes);
    m_bytes = 0;
}

uint64_t PageMemory::CostOf(size_t bytes)
{
    // The bytes, the text (four bytes a character, at most a character a byte) and as much
    // again for the pieces the checks cut from it, which are taken over, not copied.
    return uint64_t(bytes) * (1 + 4 + 4);
}

bool PageMemory::Reserve(uint64_t bytes, Reservation& held, const std::function<bool()>& stopped)
{
    held.Release();
    if (!TheGate().Reserve(bytes, stopped))
        return false;
    held.m_bytes = bytes;
    return true;
}

PageMemory::Accounting PageMemory::GetAccounting() { return TheGate().Get(); }

void PageMemory::ResetPeak() { TheGate().ResetPeak(); }

} // namespace Dravnel::Core
