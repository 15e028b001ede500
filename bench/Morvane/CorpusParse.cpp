// Opening the whole AAF corpus: the container (tables, directory, mini stream), every stream's
// bytes, and the object model up to the composition's tracks and clips.
#include "Morvane/CFB/CFBReader.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/Writing/AAFWriter.h"
#include "KadroShared/Testing/Corpus.h"
#include "bench/Morvane/FileBytesBaseline.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

namespace {

std::vector<std::filesystem::path> corpusFiles() {
    return kadro::testing::corpusFiles(kadro::testing::corpusDir() / "aaf/libaaf", ".aaf");
}

// Adds up the sizes of the buffers that streamBytes returns for each stream entry; other entry
// types are skipped. The sum becomes the caller's throughput figure, so it counts stream content
// and not the container's own tables.
std::size_t readAll(const morvane::CFBFile& file) {
    std::size_t total = 0;
    for (const auto& entry : file.entries())
        if (entry.type == morvane::CFBDirectoryEntry::EntryType::stream)
            total += file.streamBytes(entry).size();
    return total;
}

// Takes the same file list as the benchmarks below, so its time can be set against theirs.
void ReadFileBytes(benchmark::State& state) { morvane::bench::readFileBytes(state, corpusFiles()); }
BENCHMARK(ReadFileBytes)->Unit(benchmark::kMillisecond);

void OpenContainers(benchmark::State& state) {
    // Listed before the loop, so the folder scan stays out of the timing.
    const auto files = corpusFiles();
    // No return is needed: once the state is skipped, the loop below runs no passes.
    if (files.empty()) state.SkipWithError("corpus not found");
    for (auto _ : state)
        for (const auto& f : files)
            benchmark::DoNotOptimize(morvane::CFBFile::open(f));
    // Items are files, so 5 passes over 20 files count as 100 and the rate reads as files per
    // second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files.size()));
}
BENCHMARK(OpenContainers)->Unit(benchmark::kMillisecond);

void OpenAndReadEveryStream(benchmark::State& state) {
    const auto files = corpusFiles();
    if (files.empty()) state.SkipWithError("corpus not found");
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const auto& f : files)
            bytes += readAll(*morvane::CFBFile::open(f));
    // The sum already spans all passes, so it is not multiplied by the iteration count.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(OpenAndReadEveryStream)->Unit(benchmark::kMillisecond);

void ParseCompositionTracks(benchmark::State& state) {
    const auto files = corpusFiles();
    if (files.empty()) state.SkipWithError("corpus not found");
    std::size_t clips = 0;
    for (auto _ : state) {
        for (const auto& f : files) {
            const auto file = morvane::AAFFile::open(f);
            const auto composition = morvane::AAFWriter::timelineComposition(file);
            // A file with no composition adds no clips, but its open is still timed.
            if (!composition) continue;
            for (const auto& track : morvane::AAFClipParser{}.tracks(*composition))
                clips += track.clips.size();
        }
    }
    // Clips per pass: 120 counted over 3 passes gives 40. The floor of 1 keeps a skipped run, with
    // zero iterations, from dividing by zero.
    state.counters["clips"] =
        static_cast<double>(clips) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(ParseCompositionTracks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
