#pragma once

// Prints a benchmark's figure next to its baseline's, measured in the same run: a console
// reporter that also keeps, per benchmark name, the best (smallest) CPU time per iteration
// and the counters of its last run, so that main can print the ratios after the tables.
// CPU time (memory stalls and system time included) is what a loaded machine disturbs
// least: the wall clock also counts the time other programs hold the cores. The best of
// the repetitions is the least disturbed figure; run with --benchmark_repetitions=N to
// interleave the project and its baseline N times.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Dravnel::Bench
{

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double real = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            Figure& figure = m_figures[run.benchmark_name()];
            figure.seconds = figure.seconds > 0.0 ? std::min(figure.seconds, seconds) : seconds;
            figure.realSeconds = figure.realSeconds > 0.0 ? std::min(figure.realSeconds, real) : real;
            for (const auto& [name, counter] : run.counters)
                figure.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// Best CPU time per iteration of the named benchmark in seconds; 0 when it did not run.
    double Seconds(const std::string& name) const
    {
        const auto found = m_figures.find(name);
        return found == m_figures.end() ? 0.0 : found->second.seconds;
    }

    /// Best wall-clock time per iteration of the named benchmark in seconds; 0 when it did not
    /// run. For figures compared with a whole process's wall time.
    double RealSeconds(const std::string& name) const
    {
        const auto found = m_figures.find(name);
        return found == m_figures.end() ? 0.0 : found->second.realSeconds;
    }

    /// A counter of the named benchmark's last run; 0 when there is none.
    double Counter(const std::string& name, const std::string& counter) const
    {
        const auto found = m_figures.find(name);
        if (found == m_figures.end())
            return 0.0;
        const auto value = found->second.counters.find(counter);
        return value == found->second.counters.end() ? 0.0 : value->second;
    }

    /// Prints "what: project against baseline, ratio (goal ...)" for two figures of one unit;
    /// times are given in seconds and shown in a unit that suits the baseline. A goal of 0
    /// prints the ratio alone.
    static void PrintRatio(const std::string& what, double project, double baseline, double goal,
                           const char* unit = nullptr, double scale = 1.0)
    {
        if (project <= 0.0 || baseline <= 0.0)
        {
            std::printf("%s: not measured\n", what.c_str());
            return;
        }
        if (!unit)
        {
            unit = baseline < 1e-6 ? "ns" : baseline < 1e-3 ? "us" : "ms";
            scale = baseline < 1e-6 ? 1e9 : baseline < 1e-3 ? 1e6 : 1e3;
        }
        const double ratio = project / baseline;
        std::printf("%s: %.3f %s against %.3f %s, ratio %.2fx", what.c_str(), project * scale, unit, baseline * scale,
                    unit, ratio);
        if (goal > 0.0)
            std::printf(" (goal at most %.1fx: %s)", goal, ratio <= goal ? "met" : "NOT met");
        std::printf("\n");
    }

    /// The ratio of the best times of two benchmarks.
    void PrintTimeRatio(const std::string& what, const std::string& project, const std::string& baseline,
                        double goal) const
    {
        PrintRatio(what, Seconds(project), Seconds(baseline), goal);
    }

private:
    struct Figure
    {
        double seconds = 0.0;
        double realSeconds = 0.0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Figure> m_figures;
};

/// Runs the registered benchmarks through the reporter; false on unknown arguments.
inline bool RunBenchmarks(int argc, char** argv, RatioReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace Dravnel::Bench
