// Short clips through the shipped model pair: the reel's 4,800 clips of 0.25 s (48 linked WAVs, 100
// clips each) classified in windows of their own, as each clip was before, and in shared windows. Before
// the timings, the agreement of the two: each clip's category and confidence over the reel, over spans
// of 0.05 to 9.9 s of the corpus AAFs' audio, and over the same spans of the held-out recordings the
// model is checked against ($KADRO_AUDIO_DATA_DIR, else /work/audio-data), per category and per length.
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/Classification/Kelvrin/KelvrinSpanReader.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureSidecar.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/LargeSessions.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

using namespace kadro;
namespace fs = std::filesystem;

// The folder is made on the first call and kept until the program's statics end, so the reference
// stays valid for every caller and the written reel is there for the tables and the timings alike.
const fs::path& scratch() {
    static const testing::ScratchFolder folder;
    return folder.path();
}

// Writing the reel is slow, so the lambda runs once and later calls copy its result. The clip IDs
// therefore stay the same from call to call, and the agreement table and both benchmarks classify
// identical requests. Each clip must have a media path, since the result of mediaPath is
// dereferenced unchecked.
std::vector<AudioClassificationRequest> reelRequests() {
    static const auto requests = [] {
        const auto scenario = morvane::fixtures::LargeSessions::reel();
        const auto folder = scratch() / "reel";
        morvane::fixtures::FixtureWriter::write(scenario, folder);
        std::vector<AudioClassificationRequest> out;
        for (const auto& track : scenario.tracks)
            for (const auto& clip : track.clips)
                out.push_back({EntityID<Clip>{Uuid::random()}, *morvane::fixtures::mediaPath(scenario, clip.source, folder),
                               clip.sourceOffset, clip.sourceOffset + clip.length});
        return out;
    }();
    return requests;
}

std::shared_ptr<KelvrinInference> shippedInference(testing::TestLoop& loop) {
    const BundledTools shipped{{}, scratch() / "no-resources", {}, testing::build::sourceDir};
    auto inference = std::make_shared<KelvrinInference>(
        CoreMLAudioClassifier::modelFolder(shipped, CoreMLAudioClassifier::frontEndFolder),
        CoreMLAudioClassifier::modelFolder(shipped, CoreMLAudioClassifier::bodyFolder));
    // Awaited here so that warming the model falls outside the callers' timed loops.
    loop.await(inference->prewarm());
    return inference;
}

// A classifier reading each clip in windows of its own (a stream of its own turns sharing off), or one
// sharing windows.
CoreMLAudioClassifier classifier(testing::TestLoop& loop, std::shared_ptr<KelvrinInference> inference,
                                 bool shared) {
    // Passes its arguments on unchanged; what matters to the classifier is that a stream is given
    // at all, not what this one does.
    CoreMLAudioClassifier::WindowStream own = [](fs::path file, std::optional<std::int64_t> start,
                                                 std::optional<std::int64_t> end, std::size_t batch,
                                                 KelvrinAudioWindows::Consume consume) {
        return KelvrinAudioWindows::stream(std::move(file), start, end, batch, std::move(consume));
    };
    return CoreMLAudioClassifier(loop.executor(), std::move(inference), 4, shared ? nullptr : own);
}

// The requests, the loop and the warmed inference are made before the timed loop and reused in it;
// building the classifier is part of each iteration's time.
void classifyReel(benchmark::State& state, bool shared) {
    const auto requests = reelRequests();
    testing::TestLoop loop;
    const auto inference = shippedInference(loop);
    for (auto _ : state) {
        // A new classifier each time: its cache would answer the second batch.
        auto c = classifier(loop, inference, shared);
        const auto results = loop.await(c.classify(requests, {}));
        if (results.size() != requests.size()) state.SkipWithError("a clip got no verdict");
    }
    // Turns the time into clips per second: 3 iterations over the 4,800 clips count as 14,400
    // items.
    state.SetItemsProcessed(state.iterations() * std::int64_t(requests.size()));
}

void ReelOwnWindows(benchmark::State& state) { classifyReel(state, false); }
// Wall time is what counts, as the CPU time of the waiting main thread would leave out work done
// on other threads.
BENCHMARK(ReelOwnWindows)->Unit(benchmark::kMillisecond)->UseRealTime();
void ReelSharedWindows(benchmark::State& state) { classifyReel(state, true); }
BENCHMARK(ReelSharedWindows)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Agreement ----

struct Case {
    AudioClassificationRequest request;
    // The nominal length, used only to choose the row in the by-length table; the samples to
    // classify are in the request.
    double seconds = 0;
};

const std::vector<double> spanSeconds{0.05, 0.1, 0.25, 0.5, 1, 2, 3, 5, 9.9};

// Spans of every length above at up to three places of each file (start, middle, end) that hold them.
std::vector<Case> spansOf(const std::vector<fs::path>& files) {
    std::vector<Case> out;
    for (const auto& file : files) {
        // libsndfile wants the format field zero when a file is opened for reading.
        SF_INFO info{};
        SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
        // A file that cannot be opened adds no cases and does not stop the run.
        if (!f) continue;
        sf_close(f);
        for (const double seconds : spanSeconds) {
            // Counted in the file's own frames and rounded down: 0.25 s is 12,000 frames at 48 kHz
            // and 11,025 at 44.1 kHz.
            const auto length = std::int64_t(seconds * info.samplerate);
            if (length > info.frames) continue;
            // A 5 s span in a 10 s file at 48 kHz starts at frames 0, 120,000 and 240,000. Where
            // the span fills the file all three starts are 0, and the same audio is added three
            // times. Each case gets its own ID because the verdicts are looked up by ID.
            for (const auto start : {std::int64_t(0), (info.frames - length) / 2, info.frames - length})
                out.push_back({{EntityID<Clip>{Uuid::random()}, file, start, start + length}, seconds});
        }
    }
    return out;
}

std::vector<fs::path> corpusAAFAudio() {
    std::vector<fs::path> out;
    const auto dir = testing::corpusDir() / "aaf";
    std::error_code ec;
    // Without the corpus the list is empty and agreement() reports the set as left out; the error
    // code keeps the check from throwing.
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".wav") out.push_back(entry.path());
    // Directory iteration has no set order; sorting keeps the cases in the same order from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<fs::path> heldOutRecordings() {
    const char* env = std::getenv("KADRO_AUDIO_DATA_DIR");
    // A variable that is set but empty counts as unset.
    const fs::path data = env && *env ? fs::path(env) : fs::path("/work/audio-data");
    std::ifstream in(fs::path(testing::build::sourceDir) / "KadroApp/tests/golden/AudioModel/heldout-clips.tsv");
    std::vector<fs::path> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        // The path is the text before the first tab; a line without a tab is taken whole, as
        // substr accepts npos as its length.
        const auto file = data / "x" / line.substr(0, line.find('\t'));
        if (fs::is_regular_file(file)) out.push_back(file);
    }
    return out;
}

const char* categoryName(ClipCategory c) {
    switch (c) {
    case ClipCategory::speech: return "speech";
    case ClipCategory::music: return "music";
    case ClipCategory::sfx: return "sfx";
    case ClipCategory::others: return "others";
    case ClipCategory::video: return "video";
    case ClipCategory::unknown: return "unknown";
    }
    return "?";
}

// One row of a table: counts, and the absolute confidence difference of each clip, kept whole
// because the median and 95th percentile need them all.
struct Tally {
    int clips = 0, sharing = 0, agree = 0;
    std::vector<double> differences;

    void add(const MLClassification& own, const MLClassification& shared, bool shares) {
        ++clips;
        if (shares) ++sharing;
        if (own.category == shared.category) ++agree;
        differences.push_back(std::fabs(own.confidence - shared.confidence));
    }
    void print(const std::string& row) {
        // An empty tally would divide by zero and read the back of an empty vector.
        if (clips == 0) return;
        std::sort(differences.begin(), differences.end());
        // The index is rounded down, with no interpolation. For 4 sorted differences the median
        // takes index 1 (1.5 cut), the 95th percentile index 2 (2.85 cut) and the maximum index 3.
        const auto at = [this](double q) { return differences[std::size_t(q * double(differences.size() - 1))]; };
        std::printf("  %-18s %6d %7d %8.1f %% %10.4f %10.4f %10.4f\n", row.c_str(), clips, sharing,
                    100.0 * agree / clips,
                    at(0.5), at(0.95), differences.back());
    }
};

// Classifies the same requests twice over one inference, so the two runs differ only in their
// windows, then pairs the verdicts by clip ID and tallies each pair by category, by length and
// overall.
void agreement(const std::string& set, const std::vector<Case>& cases) {
    if (cases.empty()) {
        std::printf("%s: no audio found, left out\n\n", set.c_str());
        return;
    }
    testing::TestLoop loop;
    const auto inference = shippedInference(loop);
    std::vector<AudioClassificationRequest> requests;
    for (const auto& c : cases) requests.push_back(c.request);
    auto ownClassifier = classifier(loop, inference, false);
    auto sharedClassifier = classifier(loop, inference, true);
    const auto own = loop.await(ownClassifier.classify(requests, {}));
    const auto shared = loop.await(sharedClassifier.classify(requests, {}));
    std::map<std::string, Tally> byCategory, byLength;
    Tally all;
    // Built from the classifier's own limits and the model's hop, so the shared column follows
    // them when they change.
    const KelvrinShortSpans::Rule rule{CoreMLAudioClassifier::sharedSpanLimit, inference->frameHop(),
                                       CoreMLAudioClassifier::sharedAnyLengthFrom};
    for (const auto& c : cases) {
        const auto a = own.find(c.request.clipID), b = shared.find(c.request.clipID);
        // A clip lacking either verdict is left out of the rows, so the "all" row can count fewer
        // clips than the heading, which gives the number of cases.
        if (a == own.end() || b == shared.end()) continue;
        // Whether the clip shared a window, by the count of its converted samples.
        KelvrinSpanReader reader(c.request.fileURL, c.request.startSample, c.request.endSample, 1);
        const bool shares = rule.shares(reader.wholeSpan().size());
        // Rows go by the category found in own windows, so a clip that shared windows turn from
        // speech to music lowers the agreement of the speech row.
        byCategory[categoryName(a->second.category)].add(a->second, b->second, shares);
        char length[32];
        // The fixed width makes the map's text order the numeric order: " 0.05 s" comes before "
        // 0.25 s" and " 9.90 s".
        std::snprintf(length, sizeof length, "%5.2f s", c.seconds);
        byLength[length].add(a->second, b->second, shares);
        all.add(a->second, b->second, shares);
    }
    std::printf("%s: %zu clips, category and confidence in shared windows against windows of their own\n",
                set.c_str(), cases.size());
    std::printf("  %-18s %6s %7s %10s %10s %10s %10s\n", "own category", "clips", "shared", "agree", "|dc| med",
                "|dc| p95", "|dc| max");
    for (auto& [name, tally] : byCategory) tally.print(name);
    all.print("all");
    std::printf("  %-18s\n", "by length");
    for (auto& [name, tally] : byLength) tally.print(name);
    std::printf("\n");
}

} // namespace

// The tables are printed before the benchmark arguments are read, so a filter on the timings does
// not skip them.
int main(int argc, char** argv) {
    {
        std::vector<Case> reel;
        // The length is given by hand here, so it has to match the reel's clip length for the
        // by-length row to be right.
        for (const auto& r : reelRequests()) reel.push_back({r, 0.25});
        agreement("reel", reel);
    }
    agreement("corpus AAFs' audio", spansOf(corpusAAFAudio()));
    agreement("held-out recordings", spansOf(heldOutRecordings()));
    return kadro::bench::runWithRatios(argc, argv,
                                       {kadro::bench::Ratio::ofTimes("ReelSharedWindows", "ReelOwnWindows")});
}
