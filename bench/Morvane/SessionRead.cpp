// Whole-session reading of the AAF corpus: open, session facts, mob maps, tracks and the
// serialised session document, as the facade does it per file.
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "bench/Morvane/FileBytesBaseline.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

namespace {

std::vector<std::filesystem::path> corpusAAFs() {
    return kadro::testing::corpusFiles(std::filesystem::path(kadro::testing::build::corpusDir) / "aaf/libaaf", ".aaf");
}

void ReadFileBytes(benchmark::State& state) { morvane::bench::readFileBytes(state, corpusAAFs()); }
BENCHMARK(ReadFileBytes)->Unit(benchmark::kMillisecond);

void ReadSessionDocuments(benchmark::State& state) {
    const auto files = corpusAAFs();
    if (files.empty()) state.SkipWithError("corpus not found");
    const morvane::NativeAAFValidator facade;
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const auto& f : files) {
            try {
                bytes += facade.sessionJSON(f).size();
            } catch (const morvane::AAFParseError&) {
                // Damaged corpus files are part of the set; they cost their failed open.
            }
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files.size()));
    state.counters["json_bytes_per_pass"] = static_cast<double>(bytes) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(ReadSessionDocuments)->Unit(benchmark::kMillisecond);

void ReadTrackLists(benchmark::State& state) {
    const auto files = corpusAAFs();
    if (files.empty()) state.SkipWithError("corpus not found");
    const morvane::NativeAAFValidator facade;
    for (auto _ : state)
        for (const auto& f : files) {
            try {
                benchmark::DoNotOptimize(facade.tracksJSON(f));
            } catch (const morvane::AAFParseError&) {
            }
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files.size()));
}
BENCHMARK(ReadTrackLists)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
