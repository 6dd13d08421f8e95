#include "commands/PageMemory.h"

#include <malloc.h>

namespace Dravnel::Core
{

namespace
{

/// Blocks from this size on are mapped on their own (see `PageBudget`).
constexpr int LargeBlock = 1 << 20;

/// The budget of the pages in flight, and the allocator set for them.
struct PageBudget
{
    PageBudget()
    {
        // Page texts of megabytes are made and freed by many workers. glibc raises its mmap
        // threshold to the size of the first such block freed, after which the blocks come
        // from the workers' arenas and stay there when freed: the process held gigabytes
        // after a pass of big pages. A fixed threshold keeps every large block mapped, and
        // gives it back to the system when it is freed.
        mallopt(M_MMAP_THRESHOLD, LargeBlock);
    }

    ByteBudget budget{PageMemory::MaxBytesInFlight};
};

ByteBudget& Budget()
{
    static PageBudget pages;
    return pages.budget;
}

} // namespace

uint64_t PageMemory::CostOf(size_t bytes)
{
    // The bytes, the text (four bytes a character, at most a character a byte) and as much
    // again for the pieces the checks cut from it, which are taken over, not copied.
    return uint64_t(bytes) * (1 + 4 + 4);
}

bool PageMemory::Reserve(uint64_t bytes, Reservation& held, const std::function<bool()>& stopped)
{
    return Budget().Reserve(bytes, held, stopped);
}

PageMemory::Accounting PageMemory::GetAccounting() { return Budget().GetAccounting(); }

void PageMemory::ResetPeak() { Budget().ResetPeak(); }

} // namespace Dravnel::Core
