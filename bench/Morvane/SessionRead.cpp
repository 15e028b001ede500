// Whole-session reading of the AAF corpus: open, session facts, mob maps, tracks and the
// serialised session document, as the facade does it per file. Beside it, made-up sessions of 250
// and of --clips=N clips (8000 unless told), each clip with its own missing source file, show how the
// cost per clip grows. One 250-clip file stays in the processor's last cache level from pass to pass,
// while the 8000-clip file alone is larger than that cache; N / 250 files of 250 clips read in turn
// hold as many clips and bytes as the large one, so they are its like-for-like baseline. The file
// check of the corpus and of the large session beside them.
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/Session/SessionDocument.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "bench/Morvane/FileBytesBaseline.h"
#include "bench/RatioReporter.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <utility>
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

// The floor of the session document: every file opened and its tracks parsed once, before the
// timing; each pass only writes the documents again from what is already decoded.
struct DecodedSession {
    morvane::AAFSessionEngine engine;
    morvane::SessionFacts facts;
    std::vector<morvane::AAFClipParser::Track> tracks;
};

void WriteDecodedSessionDocuments(benchmark::State& state) {
    const auto files = corpusAAFs();
    if (files.empty()) state.SkipWithError("corpus not found");
    std::vector<DecodedSession> sessions;
    for (const auto& f : files) {
        try {
            auto engine = morvane::NativeAAFValidator::makeEngine(f);
            const auto facts = engine.sessionFacts();
            auto tracks = engine.parseTracks(facts, engine.mobMaps());
            sessions.push_back({std::move(engine), facts, std::move(tracks)});
        } catch (const morvane::AAFParseError&) {
        }
    }
    for (auto _ : state)
        for (const auto& session : sessions)
            benchmark::DoNotOptimize(
                morvane::SessionDocument(session.engine, session.facts, session.tracks).text());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sessions.size()));
}
BENCHMARK(WriteDecodedSessionDocuments)->Unit(benchmark::kMillisecond);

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
    // `files` sessions of `clips` clips each, every one in its own folder.
    const std::vector<std::filesystem::path>& withClips(std::int64_t clips, std::int64_t files = 1) {
        auto& paths = files_[{clips, files}];
        for (auto k = static_cast<std::int64_t>(paths.size()); k < files; ++k) paths.push_back(write(clips, files, k));
        return paths;
    }

private:
    std::filesystem::path write(std::int64_t clips, std::int64_t files, std::int64_t k) const {
        morvane::fixtures::FixtureScenario scenario;
        scenario.name = "clips" + std::to_string(clips) + (files > 1 ? "_" + std::to_string(files) + "_" + std::to_string(k) : "");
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
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::filesystem::path>> files_;
};

MadeUpSessions* madeUp = nullptr;

// Every pass reads each of `files` sessions of range(0) clips.
void ReadMadeUpSessions(benchmark::State& state, std::int64_t files) {
    const auto& paths = madeUp->withClips(state.range(0), files);
    const morvane::NativeAAFValidator facade;
    for (auto _ : state)
        for (const auto& file : paths) benchmark::DoNotOptimize(facade.sessionJSON(file));
    double bytes = 0;
    for (const auto& file : paths) bytes += static_cast<double>(std::filesystem::file_size(file));
    state.counters["aaf_bytes"] = bytes;
    state.counters["per_clip"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0) * files),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void ReadMadeUpSession(benchmark::State& state) {
    ReadMadeUpSessions(state, 1);
}

// The file check of the range(0)-clip session, which reads it whole before it judges it.
void CheckMadeUpSession(benchmark::State& state) {
    const auto& file = madeUp->withClips(state.range(0)).front();
    for (auto _ : state) benchmark::DoNotOptimize(morvane::AAFCheckRun::check(file));
}

void CheckCorpusFiles(benchmark::State& state) {
    const auto files = corpusAAFs();
    if (files.empty()) state.SkipWithError("corpus not found");
    for (auto _ : state)
        for (const auto& f : files) {
            try {
                benchmark::DoNotOptimize(morvane::AAFCheckRun::check(f));
            } catch (const morvane::AAFParseError&) {
            }
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files.size()));
}
BENCHMARK(CheckCorpusFiles)->Unit(benchmark::kMillisecond);

constexpr std::int64_t smallClips = 250;

} // namespace

using kadro::bench::Ratio;

int main(int argc, char** argv) {
    // The large session's clips (--clips=N, 8000 unless told); as many clips in files of 250 beside it.
    const auto clips = kadro::bench::takeSize(argc, argv, "clips", 8000);
    const auto files = std::max<std::int64_t>(1, clips / smallClips);
    MadeUpSessions sessions;
    madeUp = &sessions;
    benchmark::RegisterBenchmark("ReadSessionClips", ReadMadeUpSession)->Arg(smallClips)->Unit(benchmark::kMillisecond);
    // The same per clip: clips / 250 times the work of the 250-clip session when the cost is linear.
    if (clips != smallClips)
        benchmark::RegisterBenchmark("ReadSessionClips", ReadMadeUpSession)->Arg(clips)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CheckSessionClips", CheckMadeUpSession)->Arg(clips)->Unit(benchmark::kMillisecond);
    // The same clips and bytes as the large session, in files of 250 clips.
    benchmark::RegisterBenchmark("ReadSessionClipsInFiles", [files](benchmark::State& state) {
        ReadMadeUpSessions(state, files);
    })->Arg(smallClips)->Unit(benchmark::kMillisecond);
    const auto large = "ReadSessionClips/" + std::to_string(clips);
    const auto per = "cost per clip at " + std::to_string(clips) + " clips";
    const auto code = kadro::bench::runWithRatios(
        argc, argv,
        {Ratio::described(per, large, "ReadSessionClips/250", "that at 250 clips",
                          static_cast<double>(clips) / smallClips),
         Ratio::described(per, large, "ReadSessionClipsInFiles/250",
                          "that of " + std::to_string(files) + " files of 250 clips"),
         Ratio::described("AAF session documents written from decoded files", "WriteDecodedSessionDocuments",
                          "ReadFileBytes", "reading the files' bytes"),
         Ratio::described("AAF whole-session documents", "ReadSessionDocuments", "ReadFileBytes",
                          "reading the files' bytes")});
    madeUp = nullptr;
    return code;
}
