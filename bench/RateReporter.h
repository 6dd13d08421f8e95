#pragma once

// The console table of Google Benchmark, keeping each run's counters so that a benchmark
// can print its ratios against the baselines measured in the same run.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace Dravnel::Bench
{

class RateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            for (const auto& [name, counter] : run.counters)
                m_counters[run.benchmark_name()][name] = counter.value;
            if (run.iterations > 0)
                m_counters[run.benchmark_name()]["seconds_per_iteration"] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// The counter of the named run (its median when repetitions were asked for), or 0
    /// when the run or the counter is missing. Rates are "items_per_second" and
    /// "bytes_per_second"; "seconds_per_iteration" is the real time of one iteration.
    double Counter(const std::string& run, const std::string& counter) const
    {
        auto found = m_counters.find(run + "_median");
        if (found == m_counters.end())
            found = m_counters.find(run);
        if (found == m_counters.end())
            return 0;
        auto value = found->second.find(counter);
        return value == found->second.end() ? 0 : value->second;
    }

private:
    std::map<std::string, std::map<std::string, double>> m_counters;
};

} // namespace Dravnel::Bench
