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
// workers' heaps, and each worker kept what it once held: the process held gigabytes after
// a pass of big pages. Blocks from `MappedFrom` on (every page text of a big page, four
// bytes a character) are therefore mapped on their own, and freed they go back at once.
//
// Below it the photo buffers stay in the heaps for reuse: mapping each of them afresh and
// unmapping it on release faults on the first touch of every page, and every unmapping
// interrupts each processor running a thread of the process to flush its address
// translations, which made scaling a photo many times slower with the workers busy than
// alone. Freed heap memory goes back to the system in steps of `ReturnedFrom`: each worker
// allocates from a heap of its own, which keeps as much freed memory as the step before it
// gives any back; a step as large as a heap (64 MB) left every worker that once decoded a
// large picture holding some 50 MB for good, so the step stays well above a photo's buffers
// and well below a heap.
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
