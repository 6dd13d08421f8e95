#include "data/memory/AllocatorSettings.h"

#include <mutex>
#include <wx/log.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Dravnel::Core
{

// Left to itself, glibc raises its mmap threshold to the size of each large block freed (up
// to 32 MB): after the first page text of a few megabytes, every later one came from the
// workers' heaps, and each worker kept what it once held. Blocks from `MappedFrom` on are
// therefore mapped on their own, and freed they go back at once; freed heap memory goes back
// to the system in steps of `ReturnedFrom`, well below a worker's heap (64 MB), so that a
// worker does not keep most of a heap for good.
//
// The threshold was chosen with page_memory_bench (passes of twenty detail pages just under
// the size limit, peak resident memory above the plain pass): 1 MiB +423 MB, 2 MiB +487 MB,
// 4 MiB +652 MB, 32 MiB (what the photo converter once set) +750 MB; the step mattered little
// (128 KiB +450 MB with 1 MiB). It maps photo buffers of a megabyte or more too, each first
// touch of them a page fault and each release an unmapping, which interrupts the processors
// running the process's threads: that made scaling photos slower with the workers busy,
// which the pages' memory outweighs here.
bool AllocatorSettings::Apply()
{
    static std::once_flag once;
    static bool applied = false;
    std::call_once(once,
                   []
                   {
#if defined(__GLIBC__)
                       applied = mallopt(M_MMAP_THRESHOLD, static_cast<int>(MappedFrom)) == 1 &&
                                 mallopt(M_TRIM_THRESHOLD, static_cast<int>(ReturnedFrom)) == 1;
#endif
                       if (!applied)
                           wxLogWarning("The allocator kept its own thresholds: blocks from %zu bytes are not "
                                        "mapped on their own",
                                        MappedFrom);
                   });
    return applied;
}

} // namespace Dravnel::Core
