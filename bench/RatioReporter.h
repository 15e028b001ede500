#pragma once
// The benchmarks' common ending: Google Benchmark's table as usual, then one line per ratio in one form,
//   <name>: <ratio>x <baseline>
// the headline ratio last. A program that scales takes its size first (takeSize). A program ends with
//   int main(int argc, char** argv) { return kadro::bench::runWithRatios(argc, argv, {ratios...}); }
// Times are wall-clock times per iteration; repetitions are averaged. A benchmark is named by its
// function and arguments only ("batch/0", whatever its min_time or real_time settings).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kadro::bench {

// One figure: a benchmark's time over another's, over a fixed time, or one of its counters as it is.
struct Ratio {
    std::string name;     // a benchmark as the table names it ("batch/0")
    std::string baseline; // the other benchmark, or the words printed after the figure
    double budgetSeconds = 0;
    std::string counter;
    std::string label;        // printed instead of `name` when set
    std::string baselineText; // printed instead of `baseline` when set
    double baselineScale = 1; // how many baselines the measured work holds, for a cost per unit

    static Ratio ofTimes(std::string name, std::string baselineBenchmark) {
        return {std::move(name), std::move(baselineBenchmark), 0, {}, {}, {}, 1};
    }
    // The time against another benchmark's, both named in words ("session text parse", "reading the
    // file"); with a scale, against that many baselines.
    static Ratio described(std::string label, std::string name, std::string baselineBenchmark,
                           std::string baselineText, double baselineScale = 1) {
        return {
            std::move(name), std::move(baselineBenchmark), 0, {}, std::move(label), std::move(baselineText),
            baselineScale};
    }
    // The time against a fixed one, printed as `label` ("16.7 ms frame").
    static Ratio ofBudget(std::string name, double seconds, std::string label) {
        return {std::move(name), std::move(label), seconds, {}, {}, {}, 1};
    }
    // A counter that is itself a ratio (peak memory per byte written), printed with `label`.
    static Ratio ofCounter(std::string name, std::string counterName, std::string label) {
        return {std::move(name), std::move(label), 0, std::move(counterName), {}, {}, 1};
    }
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
            auto& seen = seen_[shortName(run)];
            seen.seconds += run.real_accumulated_time / double(run.iterations);
            seen.runs += 1;
            for (const auto& [key, counter] : run.counters)
                seen.counters[key] = counter.value;
        }
    }

    // "<name>: <ratio>x <baseline>", or why there is no figure.
    std::string line(const Ratio& ratio) const {
        const auto figure = value(ratio);
        char text[64];
        if (figure) std::snprintf(text, sizeof text, "%.3gx", *figure);
        const auto& name = ratio.label.empty() ? ratio.name : ratio.label;
        const auto& baseline = ratio.baselineText.empty() ? ratio.baseline : ratio.baselineText;
        return name + ": " + (figure ? text : "no result for") + " " + baseline;
    }

private:
    struct Seen {
        double seconds = 0;
        int runs = 0;
        std::map<std::string, double> counters;
    };

    // The function and its arguments, without run settings ("min_time:2.000", "real_time").
    static std::string shortName(const Run& run) {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    std::optional<double> seconds(const std::string& name) const {
        const auto found = seen_.find(name);
        if (found == seen_.end()) return std::nullopt;
        return found->second.seconds / found->second.runs;
    }

    std::optional<double> value(const Ratio& ratio) const {
        if (!ratio.counter.empty()) {
            const auto found = seen_.find(ratio.name);
            if (found == seen_.end()) return std::nullopt;
            const auto counter = found->second.counters.find(ratio.counter);
            if (counter == found->second.counters.end()) return std::nullopt;
            return counter->second;
        }
        const auto time = seconds(ratio.name);
        const auto base =
            ratio.budgetSeconds > 0 ? std::optional(ratio.budgetSeconds) : seconds(ratio.baseline);
        if (!time || !base || *base <= 0) return std::nullopt;
        return *time / (*base * ratio.baselineScale);
    }

    std::map<std::string, Seen> seen_;
};

// The size a benchmark scales by (clips, lanes, megabytes), from "--<name>=N" on the command line,
// else `fallback`. The flag is taken out of argv before the benchmark library reads the rest, so the
// call comes first in main.
inline std::int64_t takeSize(int& argc, char** argv, const std::string& name, std::int64_t fallback) {
    const std::string flag = "--" + name + "=";
    std::int64_t size = fallback;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i > 0 && argument.starts_with(flag)) size = std::stoll(argument.substr(flag.size()));
        else argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return size;
}

inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& ratio : ratios)
        std::cout << reporter.line(ratio) << '\n';
    return 0;
}

} // namespace kadro::bench
