#pragma once
// Runs the registered benchmarks with the usual table, then prints one ratio of two of them as
// the last line, "<name>: <ratio>x <baseline>", so a reader needs no table to see the result.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace kadro::bench {

// The wall time of one iteration of each benchmark that ran, in seconds, by function name.
class IterationTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

struct Ratio {
    std::string name;     // what the line says is measured
    std::string measured; // benchmark function names
    std::string baseline;
    std::string baselineText; // the baseline in words
    double baselineScale = 1; // how many baselines the measured work holds, for a cost per unit
};

// The line for one ratio; "skipped" when either benchmark did not run.
inline std::string ratioLine(const Ratio& ratio, const std::map<std::string, double>& seconds) {
    const auto measured = seconds.find(ratio.measured);
    const auto baseline = seconds.find(ratio.baseline);
    if (measured == seconds.end() || baseline == seconds.end() || baseline->second <= 0)
        return ratio.name + ": skipped";
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", measured->second / (baseline->second * ratio.baselineScale));
    return ratio.name + ": " + value + "x " + ratio.baselineText;
}

// Runs the benchmarks the command line selects and prints each ratio, the last one last.
inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    IterationTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    for (const auto& ratio : ratios) std::cout << ratioLine(ratio, times.seconds) << '\n';
    std::cout.flush();
    return 0;
}

} // namespace kadro::bench
