#include "data/memory/ByteBudget.h"

#include <algorithm>
#include <chrono>

namespace Dravnel::Core
{

namespace
{

/// How often a waiting reservation asks its stop.
constexpr std::chrono::milliseconds StopPoll(50);

} // namespace

void ByteBudget::Reservation::Release()
{
    if (m_bytes == 0)
        return;
    m_budget->Give(m_bytes);
    m_bytes = 0;
}

ByteBudget::ByteBudget(uint64_t maxBytes) : m_maxBytes(maxBytes) {}

bool ByteBudget::Reserve(uint64_t bytes, Reservation& held, const std::function<bool()>& stopped)
{
    held.Release();
    std::unique_lock<std::mutex> lock(m_lock);
    // The first in line is served once its bytes fit, or once nothing is held; a waiter that
    // stops leaves the line.
    const auto place = m_line.insert(m_line.end(), bytes);
    for (;;)
    {
        if (m_line.begin() == place && (m_held == 0 || m_held + bytes <= m_maxBytes))
            break;
        if (!stopped)
        {
            m_changed.wait(lock);
            continue;
        }
        if (stopped())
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
    held.m_budget = this;
    held.m_bytes = bytes;
    return true;
}

ByteBudget::Accounting ByteBudget::GetAccounting()
{
    std::lock_guard<std::mutex> lock(m_lock);
    Accounting accounting;
    accounting.held = m_held;
    accounting.peak = m_peak;
    accounting.waiting = static_cast<int>(m_line.size());
    return accounting;
}

void ByteBudget::ResetPeak()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_peak = m_held;
}

void ByteBudget::Give(uint64_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held -= bytes;
    }
    m_changed.notify_all();
}

} // namespace Dravnel::Core
