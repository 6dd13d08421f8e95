#pragma once

#include <cstdint>

namespace Dravnel::Core
{

/// A failed run of a search request: its id and when it failed, in engine-clock seconds.
struct BrokenCriteriaInfo
{
    uint64_t criteriaId;
    int64_t failedAt;
};

} // namespace Dravnel::Core
