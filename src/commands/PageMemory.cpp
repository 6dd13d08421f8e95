#include "commands/PageMemory.h"

#include "data/memory/AllocatorSettings.h"

namespace Dravnel::Core
{

namespace
{

/// The budget of the pages in flight; the allocator is set for their texts first.
struct PageBudget
{
    PageBudget() { AllocatorSettings::Apply(); }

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
