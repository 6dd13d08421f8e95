#pragma once

#include "commands/InputThreadPartParametes.h"

#include <cstdint>

namespace Dravnel::Core
{

/// The input of one page task of the download HTML command; owned by the worker that runs
/// it, which deletes it at the end of the task.
struct InParam : InputThreadPartParametes
{
    /// The worker result slot the task writes and, for detail pages, the position of the
    /// offer in the command's offer list; 0 for the catalog page.
    uint64_t pageIndex = 0;
    /// A catalog page other than the first: its sub-pages are not fetched.
    bool nextPage = false;
};

} // namespace Dravnel::Core
