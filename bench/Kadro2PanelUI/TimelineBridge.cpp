// The timeline bridge's main-thread work on every project or engine change, over 200 tracks of 50
// clips whose files exist: planning the project into lanes (a file check per clip), the test whether
// the engine already shows the plan, and the diff of the engine's lanes after one clip moved.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Core/Timeline/EngineAudioLoader.h"
#include "Kadro2PanelUI/Core/Timeline/EngineEditDiff.h"
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlanner.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "bench/Kadro2PanelUI/AdapterLoad.h"
#include "bench/Kadro2PanelUI/ClipGridProject.h"
#include "bench/NorviEditorEngine/QuietPlayer.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace kadro;

constexpr int trackCount = 200;
constexpr int clipsPerTrack = 50;

// One 2 s file per track; its clips play its first second.
Project writeProject(const std::filesystem::path& folder) {
    Project project = bench::clipGridProject(trackCount, clipsPerTrack);
    for (std::size_t t = 0; t < project.tracks.size(); ++t) {
        const auto file = folder / ("track " + std::to_string(t) + ".wav");
        norvi::editor::bench::writeTone(file, 2);
        for (const auto& placed : project.tracks[t].clips)
            project.clips[placed.clipID].fileURL = "file://" + file.string();
    }
    return project;
}

// The real engine (undo off) over the panel's loader, showing the project through the adapter.
struct Bridge {
    Bridge() {
        MainExecutor::install(main.get_executor());
        adapter = bench::showThroughAdapter(main, engine, manager, project, [this] { return settings; },
                                            [](const EngineProjectAdapter& shown) {
                                                return shown.plan() &&
                                                       shown.plan()->lanes.size() == std::size_t(trackCount);
                                            });
        main.restart();
        main.poll();
    }

    testing::ScratchFolder folder;
    Project project = writeProject(folder.path());
    asio::io_context main;
    CategorySettings settings;
    ProjectManager manager{[this] { return settings; }};
    std::shared_ptr<norvi::editor::MultiTrackEngine> engine = std::make_shared<norvi::editor::MultiTrackEngine>(
        std::make_shared<EngineAudioLoader>(), std::make_shared<norvi::editor::bench::QuietPlayer>(), 256, 3,
        norvi::editor::MultiTrackEngine::Runtime{main.get_executor(), std::make_shared<ManualClock>(),
                                                 WorkerPool::shared()});
    std::unique_ptr<EngineProjectAdapter> adapter;
};

Bridge& bridge() {
    static Bridge made;
    return made;
}

void BM_Plan(benchmark::State& state) {
    auto& b = bridge();
    for (auto _ : state)
        benchmark::DoNotOptimize(EngineTimelinePlanner::plan(b.project, b.settings, true, ImportSettings::NamingStyle::titleCasing));
    state.counters["clips"] = double(trackCount * clipsPerTrack);
}

void BM_EngineMatches(benchmark::State& state) {
    auto& b = bridge();
    const auto plan = EngineTimelinePlanner::plan(b.project, b.settings, true, ImportSettings::NamingStyle::titleCasing);
    if (!b.adapter->engineMatches(plan)) state.SkipWithError("the engine does not show the plan");
    for (auto _ : state)
        benchmark::DoNotOptimize(b.adapter->engineMatches(plan));
}

// The engine's lanes before and after the user moved one clip of the middle lane by 1 s.
void BM_EditDiff(benchmark::State& state) {
    auto& b = bridge();
    const auto before = b.engine->tracks();
    auto after = before;
    after[trackCount / 2].clips[clipsPerTrack / 2].startTime += 1;
    std::size_t edits = 0;
    for (auto _ : state) {
        const auto found = EngineEditDiff::edits(before, after);
        edits = found.size();
        benchmark::DoNotOptimize(found);
    }
    if (edits != 1) state.SkipWithError("the diff did not find the one move");
}

BENCHMARK(BM_Plan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineMatches)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditDiff)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    const double frame = kadro::bench::frameSeconds;
    return kadro::bench::runWithRatios(argc, argv,
                                       {Ratio::ofBudget("BM_Plan", frame, "16.7 ms frame (planning)"),
                                        Ratio::ofBudget("BM_EngineMatches", frame, "16.7 ms frame (engineMatches)"),
                                        Ratio::ofBudget("BM_EditDiff", frame, "16.7 ms frame (edit diff)")});
}
