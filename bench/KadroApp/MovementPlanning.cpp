// Planning 10,000 clip movements against a session text of 20,000 events on 20 tracks: building the
// clip index, voting the offset and validating, and grouping the accepted movements into runs. One clip
// in four is followed by a fade or a cross fade; a third of the moved clips are found by name only
// through a "-n" duplicate suffix, a few only by position.
#include "KadroApp/Pipeline/Movements/MovementBatches.h"
#include "KadroApp/Pipeline/Movements/MovementValidation.h"
#include "KadroApp/Pipeline/Movements/SessionClipIndex.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace kadro;
using norvi::protools::ProToolsSessionText;

constexpr int trackCount = 20;
constexpr int eventsPerTrack = 1000;
// Added to the positions in the session text but left out of the movements' starts, so the vote
// has a known offset to find.
constexpr std::int64_t sessionOffset = 172'800'000; // one hour at 48 kHz

// One generated session with the movements planned against it. `tracks` holds the exact track
// names of `text`, and `durations` has an entry under the clip ID of each movement.
struct Workload {
    ProToolsSessionText text;
    std::vector<ClipMovement> movements;
    std::unordered_set<std::string> tracks;
    std::unordered_map<EntityID<Clip>, std::int64_t> durations;
};

// Builds the workload from a fixed seed, so lengths and gaps repeat from run to run, while the
// clip IDs come from `Uuid::random`. Movements point at tracks by name, and those names are
// completed only after all tracks exist.
Workload generated() {
    std::mt19937 random(12);
    Workload w;
    for (int t = 0; t < trackCount; ++t) {
        ProToolsSessionText::Track track;
        track.name = "Track " + std::to_string(t + 1) + (t % 4 == 0 ? " (Stereo)" : "");
        w.tracks.insert(track.name);
        std::int64_t at = sessionOffset;
        // The loop counts rows, not clips, because fades take rows too. Four clips bring one fade,
        // so 800 clips and 200 fades fill the 1,000 rows exactly. A row count that is not a
        // multiple of five could end one row over.
        for (int e = 0; static_cast<int>(track.rows.size()) < eventsPerTrack; ++e) {
            const std::int64_t length = 4800 + static_cast<std::int64_t>(random() % 96000);
            ProToolsSessionText::Row clip;
            // The suffix goes into the session text only. For e = 3 on the first track the session
            // has "Clip 0.3-2" while the movement asks for "Clip 0.3".
            clip.clipName = "Clip " + std::to_string(t) + "." + std::to_string(e) + (e % 3 == 0 ? "-2" : "");
            clip.startSample = at;
            clip.endSample = at + length;
            track.rows.push_back(clip);
            at += length;
            // The fade takes up 960 samples of its own, so the next clip starts where it ends.
            // Other clips are followed by a gap of 0, 4,800 or 9,600 samples.
            if (e % 4 == 0) {
                ProToolsSessionText::Row fade;
                fade.clipName = e % 8 == 0 ? "(cross fade)" : "(fade out)";
                fade.startSample = at;
                fade.endSample = at + 960;
                track.rows.push_back(fade);
                at += 960;
            } else {
                at += static_cast<std::int64_t>(random() % 3) * 4800;
            }
            // Five clips of every eight move to the track after it: 10,000 movements in all.
            if (e % 8 < 5) {
                ClipMovement m;
                m.clipID = EntityID<Clip>{Uuid::random()};
                // A renamed clip matches no name in the session, with or without a suffix. Of the
                // multiples of 50 below 800, twelve also pass the e % 8 test, which makes 240 such
                // movements over 20 tracks.
                m.clipName =
                    "Clip " + std::to_string(t) + "." + std::to_string(e) + (e % 50 == 0 ? " renamed" : "");
                m.startSample = clip.startSample - sessionOffset;
                m.sourceTrackName = track.name;
                // The last track wraps round to the first: t = 19 gives "Track 1". The name is
                // still without " (Stereo)" here, since the next track has not been generated yet.
                m.targetTrackName = "Track " + std::to_string((t + 1) % trackCount + 1);
                w.durations[m.clipID] = length;
                w.movements.push_back(std::move(m));
            }
        }
        w.text.tracks.push_back(std::move(track));
    }
    // Completes the targets whose track is a stereo one, such as "Track 5" to "Track 5 (Stereo)".
    // This has to wait until `tracks` is full, because inside the loop above most targets would be
    // missing from it, mono ones included.
    for (auto& m : w.movements)
        if (!w.tracks.contains(m.targetTrackName)) m.targetTrackName += " (Stereo)";
    return w;
}

// Generated on the first call and kept until exit, so the benchmarks share the same IDs and may
// hold references into it.
const Workload& workload() {
    static const Workload w = generated();
    return w;
}

void BuildClipIndex(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SessionClipIndex(workload().text));
}
BENCHMARK(BuildClipIndex)->Unit(benchmark::kMillisecond);

// The index is built before the loop, so the time covers the vote and the validation but not the
// indexing. The valid count is that of the last iteration.
void VoteAndValidate(benchmark::State& state) {
    const auto& w = workload();
    const SessionClipIndex index(w.text);
    std::size_t valid = 0;
    for (auto _ : state) {
        // The vote may come back empty, in which case validation runs with offset 0.
        const auto offset = MovementValidation::votedOffset(w.movements, index);
        auto result =
            MovementValidation::validate(w.movements, index, w.tracks, offset.value_or(0), w.durations);
        valid = result.valid.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["movements"] = static_cast<double>(w.movements.size());
    state.counters["valid"] = static_cast<double>(valid);
}
BENCHMARK(VoteAndValidate)->Unit(benchmark::kMillisecond);

// Only the grouping is timed. The validation before the loop takes the known offset directly, so
// its input does not depend on the vote.
void GroupRuns(benchmark::State& state) {
    const auto& w = workload();
    const SessionClipIndex index(w.text);
    const auto result =
        MovementValidation::validate(w.movements, index, w.tracks, sessionOffset, w.durations);
    // The written return type matters: without it the lambda would return a copy of the track's
    // event vector on each call. The reference points into `index`, which must outlive the
    // grouping.
    const auto events = [&](const std::string& track) -> const std::vector<ClipEvent>& {
        return index.events(track);
    };
    std::size_t runs = 0;
    for (auto _ : state) {
        auto r = MovementBatches::runs(result.valid, events);
        runs = r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(GroupRuns)->Unit(benchmark::kMillisecond);

// Runs the chain as one plan, with a fresh index in each iteration. Building and freeing that
// index are therefore part of the time, as they are in `BuildClipIndex`, its baseline.
void IndexValidateAndGroup(benchmark::State& state) {
    const auto& w = workload();
    for (auto _ : state) {
        const SessionClipIndex index(w.text);
        const auto offset = MovementValidation::votedOffset(w.movements, index);
        const auto result =
            MovementValidation::validate(w.movements, index, w.tracks, offset.value_or(0), w.durations);
        auto runs = MovementBatches::runs(
            result.valid,
            [&](const std::string& track) -> const std::vector<ClipEvent>& { return index.events(track); });
        benchmark::DoNotOptimize(runs);
    }
}
BENCHMARK(IndexValidateAndGroup)->Unit(benchmark::kMillisecond);

} // namespace

// The whole plan against building the clip index alone (reading the session text's events).
int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    // These strings are the names `BENCHMARK` registers, so renaming either function means
    // changing them here too.
    return kadro::bench::runWithRatios(argc, argv, {Ratio::ofTimes("IndexValidateAndGroup", "BuildClipIndex")});
}
