#pragma once

// How often this process's threads of one name woke up: the context switches the kernel
// counted for them, voluntary (the thread slept and was woken) and involuntary (it was
// preempted), read from /proc/self/task. A thread that sleeps until it is given something
// to do adds nothing while idle; one that polls adds one per period.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace Dravnel::Test
{

/// Sums the switches of the threads named `name` (as set by the thread, at most 15
/// characters); `threads` receives how many such threads there are.
inline uint64_t ThreadWakeups(const std::string& name, size_t* threads = nullptr)
{
    uint64_t switches = 0;
    size_t found = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string threadName;
        if (!std::getline(comm, threadName) || threadName != name)
            continue;
        ++found;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            for (const char* field : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"})
                if (line.compare(0, std::string(field).size(), field) == 0)
                    switches += std::stoull(line.substr(std::string(field).size()));
    }
    if (threads)
        *threads = found;
    return switches;
}

} // namespace Dravnel::Test
