#pragma once

#include <cstdint>

namespace Dravnel::Core
{

/// One progress figure raised by a command. A report fills one of the two counts and
/// leaves the other 0.
struct SpeedStatistic
{
    /// Bytes downloaded since the previous report.
    uint64_t bytes = 0;
    /// Offers processed since the previous report.
    uint64_t items = 0;
};

} // namespace Dravnel::Core
