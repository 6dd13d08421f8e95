#include "wxpoco/RequestDeadline.h"

#include <Poco/Exception.h>
#include <Poco/Net/NetException.h>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <wx/thread.h>

namespace
{

using Clock = std::chrono::steady_clock;

std::atomic<Poco::Timespan::TimeDiff> g_defaultTimeout{Poco::Timespan::SECONDS *
                                                       RequestDeadline::DefaultTimeoutSeconds};
std::atomic<bool> g_cancelled{false};

/// Shuts the receiving side of watched sockets down at their deadlines, or all at once on
/// a cancel. Only the receiving side: a blocked read returns at once, while writing stays
/// possible, so that TLS can still say goodbye without a broken-pipe signal. The thread
/// starts with the first watch and ends with the process.
class Watchdog
{
public:
    static Watchdog& Get()
    {
        static Watchdog watchdog;
        return watchdog;
    }

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        for (const auto& entry : m_entries)
            ::close(entry.second.fd);
    }

    unsigned long Add(int fd, Clock::time_point deadline)
    {
        const int copy = ::dup(fd);
        if (copy < 0)
            return 0;
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
        const unsigned long key = ++m_lastKey;
        m_entries[key] = Entry{copy, deadline};
        if (g_cancelled)
            ::shutdown(copy, SHUT_RD);
        WakeFor(deadline);
        return key;
    }

    void Move(unsigned long key, Clock::time_point deadline)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_entries.find(key);
        if (found != m_entries.end())
            found->second.deadline = deadline;
        WakeFor(deadline);
    }

    void Remove(unsigned long key)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return;
        ::close(found->second.fd);
        m_entries.erase(found);
    }

    void CancelAll()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& entry : m_entries)
            ::shutdown(entry.second.fd, SHUT_RD);
    }

private:
    struct Entry
    {
        int fd;
        Clock::time_point deadline;
    };

    Watchdog() = default;

    /// Wakes the thread only when the deadline comes before the moment its wait ends: a
    /// request's deadline lies mostly after those already watched, and a wake-up per request
    /// would cost the thread a scan for nothing. Called with the lock held.
    void WakeFor(Clock::time_point deadline)
    {
        if (deadline < m_wakeAt)
            m_changed.notify_all();
    }

    void Run()
    {
        // Named for whoever lists the process's threads (a profiler, /proc).
        wxThread::SetNameForCurrent("deadlines");
        std::unique_lock<std::mutex> lock(m_lock);
        while (!m_stopping)
        {
            Clock::time_point next = Clock::time_point::max();
            const Clock::time_point now = Clock::now();
            for (auto& entry : m_entries)
            {
                if (entry.second.deadline <= now)
                {
                    ::shutdown(entry.second.fd, SHUT_RD);
                    // Fired: only a new deadline (a new request on the socket) wakes it again.
                    entry.second.deadline = Clock::time_point::max();
                }
                else if (entry.second.deadline < next)
                    next = entry.second.deadline;
            }
            m_wakeAt = next;
            if (next == Clock::time_point::max())
                m_changed.wait(lock);
            else
                m_changed.wait_until(lock, next);
            m_wakeAt = Clock::time_point::min();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<unsigned long, Entry> m_entries;
    unsigned long m_lastKey = 0;
    bool m_stopping = false;
    /// When the thread's wait ends; the lowest time while it is not waiting (it scans every
    /// entry before it waits again).
    Clock::time_point m_wakeAt = Clock::time_point::min();
    std::thread m_thread;
};

} // namespace

RequestDeadline::RequestDeadline() : m_timeout(GetDefaultTimeout()) {}

RequestDeadline::~RequestDeadline() { Unwatch(); }

void RequestDeadline::Start()
{
    m_deadline = Clock::now() + std::chrono::microseconds(m_timeout.totalMicroseconds());
    if (m_watch != 0)
        Watchdog::Get().Move(m_watch, m_deadline);
}

Poco::Timespan RequestDeadline::Left() const
{
    if (IsCancelled())
        throw Poco::Net::NetException("The request was cancelled");
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - Clock::now()).count();
    if (left <= 0)
        throw Poco::TimeoutException("The request took longer than its time-out of " +
                                     std::to_string(m_timeout.totalMilliseconds()) + " ms");
    return Poco::Timespan(left);
}

bool RequestDeadline::IsOver() const
{
    return IsCancelled() || (m_deadline != Clock::time_point() && Clock::now() >= m_deadline);
}

void RequestDeadline::Watch(int fd)
{
    Unwatch();
    m_watch = Watchdog::Get().Add(fd, m_deadline);
}

void RequestDeadline::Unwatch()
{
    if (m_watch != 0)
        Watchdog::Get().Remove(m_watch);
    m_watch = 0;
}

void RequestDeadline::SetDefaultTimeout(const Poco::Timespan& timeout)
{
    g_defaultTimeout = timeout.totalMicroseconds();
}

Poco::Timespan RequestDeadline::GetDefaultTimeout() { return Poco::Timespan(g_defaultTimeout.load()); }

void RequestDeadline::CancelAll()
{
    g_cancelled = true;
    Watchdog::Get().CancelAll();
}

void RequestDeadline::AllowAll() { g_cancelled = false; }

bool RequestDeadline::IsCancelled() { return g_cancelled; }
