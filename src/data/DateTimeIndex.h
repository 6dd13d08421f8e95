#pragma once

#include <cstddef>
#include <cstdint>

namespace Dravnel::Core
{

/// When a request's parameters were saved: the time in seconds since 1970 and the position
/// of the first request parameter saved then.
struct DateTimeIndex
{
    int64_t time;
    size_t number;
};

} // namespace Dravnel::Core
