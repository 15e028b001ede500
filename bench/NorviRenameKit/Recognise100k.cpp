// Recognising 100,000 realistic track names with the library's knowledge base, one at a time and
// in one batch, at the classifying and the renaming level.
#include "NorviRenameKit/NorviClassifier.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using norvi::rename::NorviClassifier;
using norvi::rename::ProcessingLevel;

// Built on the first call and then shared by both benchmarks, so its construction is not repeated
// for each name.
const NorviClassifier& classifier() {
    static const NorviClassifier instance;
    return instance;
}

std::vector<std::string> names() {
    static const char* const stems[] = {"DX BOOM", "Dial_Lav_Sc", "ADR Reel", "MX_Cue_Str", "Score Brass Stereo",
                                        "FOLEY FTSTP L", "BG EXT Traffic", "SFX Car Pass By", "Audio", "PERC Congas",
                                        "VO narration", "whoosh", "1K TONE", "Gtr Ac R", "AMB Room tone"};
    std::vector<std::string> out;
    out.reserve(100'000);
    // 15 stems and 97 suffixes share no factor, so the list holds 1,455 distinct names before it
    // repeats: i = 1455 gives "DX BOOM 0" again, as i = 0 did.
    for (std::size_t i = 0; i < 100'000; ++i) out.push_back(std::string(stems[i % std::size(stems)]) + " " + std::to_string(i % 97));
    return out;
}

void oneByOne(benchmark::State& state) {
    const auto level = static_cast<ProcessingLevel>(state.range(0));
    const auto input = names();
    for (auto _ : state)
        for (const auto& name : input) benchmark::DoNotOptimize(classifier().classify(name, level));
    // One iteration covers the whole list, so the rate reads as names per second, comparable with
    // batch.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void batch(benchmark::State& state) {
    const auto level = static_cast<ProcessingLevel>(state.range(0));
    const auto input = names();
    for (auto _ : state) benchmark::DoNotOptimize(classifier().classifyBatch(input, level));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

} // namespace

BENCHMARK(oneByOne)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
// Wall time sets the iteration count and rate here, so work done on other threads would still
// count.
BENCHMARK(batch)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    // These names must match function and argument exactly, or the line reads "no result for".
    // Below 1x the batch is faster: 50 ms against 200 ms prints 0.25x.
    return kadro::bench::runWithRatios(argc, argv,
                                       {Ratio::ofTimes("batch/2", "oneByOne/2"), Ratio::ofTimes("batch/0", "oneByOne/0")});
}
