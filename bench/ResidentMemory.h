#pragma once

// The process's resident memory as /proc tells it, for benchmarks that print memory figures.

#include <fstream>
#include <string>

namespace Dravnel::Bench
{

/// A figure of /proc/self/status in kilobytes ("VmHWM:" the peak resident size, "VmRSS:"
/// the current one); 0 when the field is not there.
inline long StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size(), field) == 0)
            return std::stol(line.substr(field.size()));
    return 0;
}

/// Starts a new peak: VmHWM falls back to the current resident size, so that a run's peak
/// is its own and not an earlier, larger run's. False when the kernel refuses.
inline bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return bool(clear);
}

} // namespace Dravnel::Bench
