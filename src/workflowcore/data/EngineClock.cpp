#include "workflowcore/data/EngineClock.h"

#include <atomic>
#include <limits>
#include <wx/time.h>

namespace Dravnel::Core
{

namespace
{

constexpr int64_t NOT_FIXED = std::numeric_limits<int64_t>::min();
std::atomic<int64_t> s_fixed{NOT_FIXED};

} // namespace

int64_t EngineClock::Now()
{
    const int64_t fixed = s_fixed.load();
    return fixed == NOT_FIXED ? static_cast<int64_t>(wxGetLocalTime()) : fixed;
}

void EngineClock::SetFixedTime(int64_t seconds) { s_fixed.store(seconds); }

void EngineClock::UseSystemTime() { s_fixed.store(NOT_FIXED); }

} // namespace Dravnel::Core
