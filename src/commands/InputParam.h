#pragma once

#include "commands/InputThreadPartParametes.h"

#include <cstdint>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The input of one file task of the download file command; owned by the worker that runs
/// it, which deletes it at the end of the task.
struct InputParam : InputThreadPartParametes
{
    /// The folder the file is written to, ending with the path separator: the offer's
    /// picture folder, or the command's dated download folder.
    wxString folder;
    /// The offer of the command's offer list that the file belongs to.
    uint64_t offerIndex = 0;
    /// The worker result slot the task writes: the file's index.
    uint64_t resultIndex = 0;
};

} // namespace Dravnel::Core
