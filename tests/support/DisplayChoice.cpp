/*
 * Picks the X display for a test from the resource variables ctest sets. UseAllottedDisplay takes
 * the first group whose type is "display", ReadAllotment parses its value, and a number found goes
 * into DISPLAY. It has to run before the toolkit starts, which reads DISPLAY when it connects.
 */
#include "support/DisplayChoice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Dravnel::Test
{

namespace
{

/// The display number of an allotted slot "id:x<N>,slots:1", or "" for "id:env,slots:1" (the
/// display already set); false for anything else.
bool ReadAllotment(const std::string& text, std::string& number)
{
    const std::string head = "id:";
    const std::string tail = ",slots:1";
    // The id needs at least one character, which also keeps head and tail from overlapping:
    // "id:,slots:1" has 3 + 8 = 11 characters and is refused.
    if (text.size() <= head.size() + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string id = text.substr(head.size(), text.size() - head.size() - tail.size());
    number.clear();
    if (id == "env")
        return true;
    if (id.size() < 2 || id[0] != 'x' || id.find_first_not_of("0123456789", 1) != std::string::npos)
        return false;
    number = id.substr(1);
    return true;
}

} // namespace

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
        // An unset variable becomes empty text, which ReadAllotment refuses, so a display group
        // without an allotment fails.
        const std::string text = allotted != nullptr ? allotted : "";
        std::string number;
        if (ReadAllotment(text, number))
        {
            if (!number.empty())
                setenv("DISPLAY", (":" + number).c_str(), 1);
            return true;
        }
        std::fprintf(stderr, "Cannot read the allotted display '%s'\n", text.c_str());
        return false;
    }
    return true;
}

} // namespace Dravnel::Test
