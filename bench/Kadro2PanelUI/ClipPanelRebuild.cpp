// The clip inspector's content, rebuilt on every evaluation of its host (60 times a second while the
// transport plays) in a project of 10,000 clips on 100 tracks: the inspected clip is the last one placed,
// so the scan for its track walks every placement, with subcategories in use.
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelContent.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using namespace kadro;

constexpr int trackCount = 100;
constexpr int clipsPerTrack = 100;
constexpr std::int64_t rate = 48000;

const ClipCategory categories[] = {ClipCategory::speech, ClipCategory::music, ClipCategory::sfx};

Project project(EntityID<Clip>& last) {
    Project p;
    p.name = "Reel 1";
    p.sampleRate = rate;
    for (int t = 0; t < trackCount; ++t) {
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = "Track " + std::to_string(t);
        track.proToolsName = track.name + ".PT";
        track.category = categories[t % 3];
        track.channelCount = 1;
        for (int c = 0; c < clipsPerTrack; ++c) {
            Clip clip;
            clip.id = EntityID<Clip>{Uuid::random()};
            clip.name = track.name + " clip " + std::to_string(c);
            clip.durationSamples = rate;
            clip.channelCount = 1;
            clip.metadata = {{"SCENE", " 12 "}, {"originator", "Recorder"}};
            clip.subcategoryID = "custom-bucket";
            p.clips[clip.id] = clip;
            track.clips.push_back(PlacedClip{clip.id, c * 2 * rate});
            last = clip.id;
        }
        p.tracks.push_back(std::move(track));
    }
    return p;
}

void BM_InspectorContent(benchmark::State& state) {
    EntityID<Clip> last;
    const Project p = project(last);
    const CategorySettings settings = CategorySettings::factory();
    for (auto _ : state) {
        auto content = ClipPanelContent::make(last, p, settings, std::string("Reel.aaf"), false);
        if (!content) throw std::runtime_error("no content for the last clip");
        benchmark::DoNotOptimize(content);
        benchmark::DoNotOptimize(content->warning());
    }
}

} // namespace

BENCHMARK(BM_InspectorContent)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    return kadro::bench::runWithRatios(argc, argv,
                                       {Ratio::ofBudget("BM_InspectorContent", 1.0 / 60, "16.7 ms frame (inspector content)")});
}
