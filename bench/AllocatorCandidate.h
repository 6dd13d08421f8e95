#pragma once

// Benchmarks that compare settings of the C library allocator: with DRAVNEL_BENCH_MAPPED_FROM
// and DRAVNEL_BENCH_RETURNED_FROM (bytes) in
// the environment, the process runs with those instead of the program's own
// (`AllocatorSettings`), which are applied first so that the program's later calls leave the
// candidate alone. Children started by the bench inherit the environment.

#include "data/memory/AllocatorSettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Dravnel::Bench
{

/// Applies the candidate of the environment, if any; returns its description for the output.
inline std::string ApplyAllocatorCandidate()
{
    Core::AllocatorSettings::Apply();
    const char* mapped = std::getenv("DRAVNEL_BENCH_MAPPED_FROM");
    const char* returned = std::getenv("DRAVNEL_BENCH_RETURNED_FROM");
    if (!mapped && !returned)
        return "the program's (mapped from " + std::to_string(Core::AllocatorSettings::MappedFrom) +
               " bytes, returned from " + std::to_string(Core::AllocatorSettings::ReturnedFrom) + ")";
    std::string text = "candidate:";
#if defined(__GLIBC__)
    if (mapped)
        mallopt(M_MMAP_THRESHOLD, std::stoi(mapped));
    if (returned)
        mallopt(M_TRIM_THRESHOLD, std::stoi(returned));
#endif
    text += std::string(" mapped from ") + (mapped ? mapped : "the program's");
    text += std::string(", returned from ") + (returned ? returned : "the program's");
    return text;
}

} // namespace Dravnel::Bench
