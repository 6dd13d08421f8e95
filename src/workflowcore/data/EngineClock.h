#pragma once

#include <cstdint>
#include <functional>

namespace Dravnel::Core
{

/// The engine's clock: local time in whole seconds, which the refresh periods, the failure
/// pause and the stuck rule are counted in. Tests fix it so that those rules take no time.
///
/// The engine thread sleeps until the next request is due on this clock; a clock that is
/// set tells the one listener, so that a wait counted on the old time ends.
///
/// Threads: read by the engine and workflow threads, set by tests on any thread; atomic.
/// The listener is called under the clock's own lock, on the thread that set the clock.
class EngineClock
{
public:
    /// Local time in whole seconds, or the fixed time while one is set.
    static int64_t Now();
    /// Fixes the clock at `seconds` until `UseSystemTime`.
    static void SetFixedTime(int64_t seconds);
    static void UseSystemTime();
    /// Called whenever the clock is set (an empty function removes it); it must return at
    /// once and must not set the clock.
    static void SetChangeListener(std::function<void()> listener);
};

} // namespace Dravnel::Core
