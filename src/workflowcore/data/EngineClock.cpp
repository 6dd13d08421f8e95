/*
 * Reads local time from the system, or from one shared atomic that overrides it while it holds
 * anything but the sentinel.
 */
#include "workflowcore/data/EngineClock.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <wx/time.h>

namespace Dravnel::Core
{

namespace
{

constexpr int64_t NOT_FIXED = std::numeric_limits<int64_t>::min();
std::atomic<int64_t> s_fixed{NOT_FIXED};
std::mutex s_listenerLock;
std::function<void()> s_listener;

// Runs after the new value is stored, so a listener that reads the clock sees it. The listener
// must not replace itself here: the lock is already held and not recursive.
void Changed()
{
    std::lock_guard<std::mutex> guard(s_listenerLock);
    if (s_listener)
        s_listener();
}

} // namespace

int64_t EngineClock::Now()
{
    // A single load serves both the test and the result, so a concurrent `UseSystemTime` cannot
    // let the sentinel out as a time.
    const int64_t fixed = s_fixed.load();
    return fixed == NOT_FIXED ? static_cast<int64_t>(wxGetLocalTime()) : fixed;
}

void EngineClock::SetFixedTime(int64_t seconds)
{
    s_fixed.store(seconds);
    Changed();
}

void EngineClock::UseSystemTime()
{
    s_fixed.store(NOT_FIXED);
    Changed();
}

void EngineClock::SetChangeListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> guard(s_listenerLock);
    s_listener = std::move(listener);
}

} // namespace Dravnel::Core
