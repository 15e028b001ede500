// The clip inspector's content, rebuilt on every evaluation of its host (60 times a second while the
// transport plays) in a project of 10,000 clips on 100 tracks: the inspected clip is the last one placed,
// so the scan for its track walks every placement, with subcategories in use.
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelContent.h"
#include "bench/Kadro2PanelUI/ClipGridProject.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using namespace kadro;

constexpr int trackCount = 100;
constexpr int clipsPerTrack = 100;

// The grid with subcategories in use; `last` is the clip placed last.
Project project(EntityID<Clip>& last) {
    Project p = bench::clipGridProject(trackCount, clipsPerTrack);
    for (auto& track : p.tracks)
        track.proToolsName += ".PT";
    for (auto& [id, clip] : p.clips) {
        clip.metadata = {{"SCENE", " 12 "}, {"originator", "Recorder"}};
        clip.subcategoryID = "custom-bucket";
    }
    last = p.tracks.back().clips.back().clipID;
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
                                       {Ratio::ofBudget("BM_InspectorContent", kadro::bench::frameSeconds, "16.7 ms frame (inspector content)")});
}
