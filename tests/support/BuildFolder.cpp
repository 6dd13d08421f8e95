#include "support/BuildFolder.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Dravnel::Test
{

namespace
{

bool Enter()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
    {
        std::fprintf(stderr, "Cannot find the running test program: %s\n", error.message().c_str());
        return false;
    }
    for (fs::path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path())
    {
        if (fs::exists(folder / "CMakeCache.txt", error))
        {
            fs::current_path(folder, error);
            if (error)
                std::fprintf(stderr, "Cannot enter the build folder \"%s\": %s\n", folder.c_str(),
                             error.message().c_str());
            return !error;
        }
        if (folder == folder.root_path())
            break;
    }
    std::fprintf(stderr, "No build folder (with \"CMakeCache.txt\") above \"%s\"\n", program.c_str());
    return false;
}

bool entered = false;

// Before any other static object of the program is made: parameterised tests list their
// fixture folders while they register, before main runs.
__attribute__((constructor(101))) void EnterFirst() { entered = Enter(); }

} // namespace

bool EnterBuildFolder() { return entered; }

} // namespace Dravnel::Test
