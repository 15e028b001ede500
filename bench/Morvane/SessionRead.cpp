// Whole-session reading of the AAF corpus: open, session facts, mob maps, tracks and the
// serialised session document, as the facade does it per file. Beside it, made-up sessions of 250
// and 8000 clips, each clip with its own missing source file, show how the cost per clip grows.
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "bench/Morvane/FileBytesBaseline.h"
#include "bench/RatioReporter.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

std::vector<std::filesystem::path> corpusAAFs() {
    return kadro::testing::corpusFiles(kadro::testing::corpusDir() / "aaf/libaaf", ".aaf");
}

void ReadFileBytes(benchmark::State& state) {
    morvane::bench::readFileBytes(state, corpusAAFs());
}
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
    state.counters["json_bytes_per_pass"] =
        static_cast<double>(bytes) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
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

// Sessions of eight tracks whose clips each play their own source, none of which is on disk; made
// once before the benchmarks run and removed after them.
class MadeUpSessions {
public:
    const std::filesystem::path& withClips(std::int64_t clips) {
        auto& path = files_[clips];
        if (path.empty()) path = write(clips);
        return path;
    }

private:
    std::filesystem::path write(std::int64_t clips) const {
        morvane::fixtures::FixtureScenario scenario;
        scenario.name = "clips" + std::to_string(clips);
        scenario.media = morvane::fixtures::MediaPlacement::absent;
        constexpr std::int64_t tracks = 8;
        constexpr std::int64_t length = 4800;
        for (std::int64_t t = 0; t < tracks; ++t) {
            morvane::fixtures::ScenarioTrack track{"Track " + std::to_string(t + 1), {}};
            for (std::int64_t c = t; c < clips; c += tracks) {
                const auto at = static_cast<std::int64_t>(track.clips.size()) * length * 2;
                track.clips.push_back({"take" + std::to_string(c) + ".wav", "", at, length, 0, 0, 0, 0});
            }
            scenario.tracks.push_back(std::move(track));
        }
        return morvane::fixtures::FixtureWriter::write(scenario, folder_.path() / scenario.name).aaf;
    }

    kadro::testing::ScratchFolder folder_;
    std::map<std::int64_t, std::filesystem::path> files_;
};

MadeUpSessions* madeUp = nullptr;

void ReadMadeUpSession(benchmark::State& state) {
    const auto& file = madeUp->withClips(state.range(0));
    const morvane::NativeAAFValidator facade;
    for (auto _ : state)
        benchmark::DoNotOptimize(facade.sessionJSON(file));
    state.counters["aaf_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    state.counters["per_clip"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ReadSession250Clips(benchmark::State& state) {
    ReadMadeUpSession(state);
}
BENCHMARK(ReadSession250Clips)->Arg(250)->Unit(benchmark::kMillisecond);
// The same per clip: 32 times the work of the 250-clip session when the cost is linear.
void ReadSession8000Clips(benchmark::State& state) {
    ReadMadeUpSession(state);
}
BENCHMARK(ReadSession8000Clips)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

using kadro::bench::Ratio;

int main(int argc, char** argv) {
    MadeUpSessions sessions;
    madeUp = &sessions;
    const auto code = kadro::bench::runWithRatios(
        argc, argv,
        {Ratio::described("cost per clip at 8000 clips", "ReadSession8000Clips/8000",
                          "ReadSession250Clips/250", "that at 250 clips", 32),
         Ratio::described("AAF whole-session documents", "ReadSessionDocuments", "ReadFileBytes",
                          "reading the files' bytes")});
    madeUp = nullptr;
    return code;
}
