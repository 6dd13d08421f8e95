#pragma once

#include <cstdint>

namespace Dravnel::Core
{

/// The kind of a workflow command. The numbers travel in site definitions; 0 means no
/// command.
enum CommandType : int32_t
{
    COMMAND_TYPE_NONE = 0,
    COMMAND_TYPE_INITIAL = 1,
    COMMAND_TYPE_DOWNLOAD_HTML = 200,
    COMMAND_TYPE_DOWNLOAD_FILE = 300,
    COMMAND_TYPE_EXTRACT_CATALOG_DATA = 400,
    COMMAND_TYPE_EXTRACT_PAGE_DATA = 500
};

} // namespace Dravnel::Core
