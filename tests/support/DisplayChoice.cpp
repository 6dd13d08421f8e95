#include "support/DisplayChoice.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace Dravnel::Test
{

bool UseAllottedDisplay()
{
    const char* count = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
    if (count == nullptr)
        return true;
    for (int group = 0; group < std::atoi(count); ++group)
    {
        const std::string prefix = "CTEST_RESOURCE_GROUP_" + std::to_string(group);
        const char* types = std::getenv(prefix.c_str());
        if (types == nullptr || std::string(types) != "display")
            continue;
        const char* allotted = std::getenv((prefix + "_DISPLAY").c_str());
        const std::string text = allotted != nullptr ? allotted : "";
        std::smatch match;
        if (std::regex_match(text, match, std::regex("id:(env|x([0-9]+)),slots:1")))
        {
            if (match[2].matched)
                setenv("DISPLAY", (":" + match[2].str()).c_str(), 1);
            return true;
        }
        std::fprintf(stderr, "Cannot read the allotted display '%s'\n", text.c_str());
        return false;
    }
    return true;
}

} // namespace Dravnel::Test
