// Drives the update package's unpacking with arbitrary bytes as the downloaded package.
// Whatever the archive holds, nothing may be written outside the update folder, and a
// refused package leaves no update folder behind.
#include "FuzzSupport.h"
#include "wxpoco/wxUpdater.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

void SetUp() { Dravnel::Test::UseTemporaryHome(); }

/// Aborts, naming the file, when something other than the package and the update folder's
/// contents is found in the data folder.
void CheckNothingOutside(const std::filesystem::path& home, const std::filesystem::path& package,
                         const std::filesystem::path& folder)
{
    for (auto entry = std::filesystem::recursive_directory_iterator(home);
         entry != std::filesystem::recursive_directory_iterator(); ++entry)
    {
        const std::filesystem::path& path = entry->path();
        if (path == package || path == folder)
            continue;
        const auto inFolder = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
        if (inFolder.first == folder.end())
            continue;
        std::fprintf(stderr, "the update package wrote outside the update folder: %s\n", path.c_str());
        std::abort();
    }
}

void Unpack(const Dravnel::Test::FuzzInput& input)
{
    wxUpdater updater;
    const std::filesystem::path home(std::getenv("DRAVNEL_HOME"));
    const std::filesystem::path package(updater.GetPackagePath().utf8_string());
    const std::filesystem::path folder(updater.GetUpdateFolder().utf8_string());
    std::ofstream(package, std::ios::binary) << input.text;
    const bool unpacked = updater.UnZip(updater.GetPackagePath());
    if (!unpacked && std::filesystem::exists(folder))
    {
        std::fprintf(stderr, "a refused update package left its folder behind\n");
        std::abort();
    }
    CheckNothingOutside(home, package, folder);
    if (unpacked)
        updater.RemoveFolder();
    std::filesystem::remove(package);
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{SetUp, {Unpack}};
    return target;
}
