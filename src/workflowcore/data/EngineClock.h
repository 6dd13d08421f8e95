#pragma once

#include <cstdint>

namespace Dravnel::Core
{

/// The engine's clock: local time in whole seconds, which the refresh periods, the failure
/// pause and the stuck rule are counted in. Tests fix it so that those rules take no time.
///
/// Threads: read by the engine and workflow threads, set by tests on any thread; atomic.
class EngineClock
{
public:
    /// Local time in whole seconds, or the fixed time while one is set.
    static int64_t Now();
    /// Fixes the clock at `seconds` until `UseSystemTime`.
    static void SetFixedTime(int64_t seconds);
    static void UseSystemTime();
};

} // namespace Dravnel::Core
