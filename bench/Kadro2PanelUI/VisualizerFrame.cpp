// One frame of the visualiser screen while playing with the view following the playhead, at 1920 x 1080,
// over a 10,000-clip project (100 lanes of 100 clips) and a 48-lane reel of 100 clips a lane, with 500
// markers shown: the transport's 60 Hz tick (display time, the bar's previous/next checks, the timecode),
// the layout view's playhead tick and follow scroll, the queued refreshes, and the whole window repainted
// into its backing store (waveforms, overlays, header), as a share of the 16.7 ms a frame has. Repainting
// the whole window every frame is the upper bound of what a frame repaints; the own-repaint frames paint
// only what the frame's updates ask for, as on screen. The window paints once, the lanes' viewport from
// its kept pixels while nothing but the playhead moves over it. The steady frames play from 1 s (300
// frames, 5 s), the scrolling ones from 20 s, where the view follows the playhead every frame.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Core/Timeline/EngineAudioLoader.h"
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineViewport.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/TimelineInteractionLayer.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerView.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RetainedBodyLayer.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"
#include "bench/Kadro2PanelUI/AdapterLoad.h"
#include "bench/Kadro2PanelUI/ClipGridProject.h"
#include "bench/NorviEditorEngine/QuietPlayer.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

using namespace kadro;
namespace editor = norvi::editor;

constexpr int clipsPerLane = 100, markerCount = 500;
constexpr double frame = bench::frameSeconds;

enum class Repaint { wholeWindow, asked };

// Plays nothing; reports playing and the time the benchmark moves on.
class PlayingPlayer final : public editor::MultiTrackPlaying {
public:
    bool isPlaying() const override { return playing; }
    double currentTime() const override { return time; }
    void setTracks(const std::vector<editor::Track>&) override {}
    void setGains(const std::unordered_map<Uuid, float>&) override {}
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void stop() override { playing = false; }
    void seek(double to) override { time = to; }
    void setOutputDevice(const std::optional<std::string>&) override {}
    bool playing = false;
    double time = 0;
};

// Every clip plays the first second of one 2 s file; the lanes come from two AAFs, half each.
Project writeProject(const std::filesystem::path& folder, int laneCount) {
    const auto file = folder / "tone.wav";
    editor::bench::writeTone(file, 2);
    Project project = bench::clipGridProject(laneCount, clipsPerLane);
    project.durationSamples = clipsPerLane * 2 * project.sampleRate;
    for (int t = 0; t < laneCount; ++t)
        project.tracks[t].sourceAAFName = t < laneCount / 2 ? "A.aaf" : "B.aaf";
    for (auto& [id, clip] : project.clips)
        clip.fileURL = "file://" + file.string();
    for (int m = 0; m < markerCount; ++m)
        project.markers.push_back({"Marker " + std::to_string(m),
                                   std::int64_t(m) * project.durationSamples / markerCount,
                                   Marker::Kind{m % 50 ? "DescriptiveMarker" : "BoundaryMarker"}});
    return project;
}

struct Screen {
    explicit Screen(int lanes) : laneCount(lanes), project(writeProject(folder.path(), lanes)) {
        norvi::editor::viewtests::viewApplication();
        MainExecutor::install(main.get_executor());
        adapter = bench::showThroughAdapter(main, engine, manager, project, [this] { return settings; },
                                            [this](const EngineProjectAdapter&) {
                                                return engine->tracks().size() == std::size_t(laneCount);
                                            });
        viewport = std::make_unique<TimelineViewport>();
        interaction = std::make_unique<TimelineInteraction>(
            engine, [](const std::vector<Uuid>&, const Uuid&) { return true; });
        interaction->setShowsMarkers(true);
        transport = std::make_unique<TransportController>(
            engine, [this] { return projectOrNull(manager.project()); },
            [this](const Uuid& lane) { return adapter->trackID(lane); }, *viewport, clock);
        view = std::make_unique<VisualizerView>(
            VisualizerModel::Parts{*adapter, engine, manager, *interaction, nullptr, *transport, *viewport},
            true, ImportSettings{}, VisualizerView::Callbacks{}, viewRuntime, clock);
        view->resize(1920, 1080);
        view->show();
        settle();
        view->model().setPointsPerSecond(100);
        settle();
        transport->togglePlayback(); // follows the playhead
        settle();
    }
    ~Screen() {
        view.reset();
        transport.reset();
        interaction.reset();
    }
    void settle() {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            main.restart();
            main.poll();
        }
    }
    void frameOnce(Repaint repaint) {
        player->time += frame;
        clock->advance(std::chrono::microseconds(16667));
        main.restart();
        main.poll();
        if (auto* layout = view->interactionLayer().layoutView()) layout->tick();
        if (repaint == Repaint::wholeWindow) view->update(); // painted with the frame's own repaint
        QCoreApplication::processEvents();
    }

    int laneCount;
    testing::ScratchFolder folder;
    Project project;
    asio::io_context main;
    // The engine's own waits pass at once; the display clocks move a frame at a time.
    editor::MultiTrackEngine::Runtime runtime{main.get_executor(), std::make_shared<ManualClock>(),
                                              WorkerPool::shared()};
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    editor::MultiTrackEngine::Runtime viewRuntime{main.get_executor(), clock, WorkerPool::shared()};
    CategorySettings settings;
    ProjectManager manager{[this] { return settings; }};
    std::shared_ptr<PlayingPlayer> player = std::make_shared<PlayingPlayer>();
    std::shared_ptr<editor::MultiTrackEngine> engine = std::make_shared<editor::MultiTrackEngine>(
        std::make_shared<EngineAudioLoader>(), player, 256, 3, runtime);
    std::unique_ptr<EngineProjectAdapter> adapter;
    std::unique_ptr<TimelineViewport> viewport;
    std::unique_ptr<TimelineInteraction> interaction;
    std::unique_ptr<TransportController> transport;
    std::unique_ptr<VisualizerView> view;
};

// One screen at a time: each installs its own main loop. Closed before the program's statics end.
std::unique_ptr<Screen>& shownScreen() {
    static std::unique_ptr<Screen> shown;
    return shown;
}

Screen& screen(int lanes) {
    auto& shown = shownScreen();
    if (!shown || shown->laneCount != lanes) {
        shown.reset();
        shown = std::make_unique<Screen>(lanes);
    }
    return *shown;
}

// Frames from `from` seconds of playhead on, after a few unmeasured frames that settle the view there.
void runFrames(benchmark::State& state, double from, int lanes = 100, Repaint repaint = Repaint::wholeWindow) {
    Screen& s = screen(lanes);
    if (!s.transport->isPlaying()) state.SkipWithError("the transport does not play");
    s.player->time = from;
    for (int i = 0; i < 8; ++i)
        s.frameOnce(repaint);
    auto* layout = s.view->interactionLayer().layoutView();
    const auto whole = layout ? layout->retainedBody().wholeFrames() : 0;
    const auto scrolled = layout ? layout->retainedBody().scrolledFrames() : 0;
    for (auto _ : state)
        s.frameOnce(repaint);
    state.counters["playhead_s"] = s.player->time;
    // Frames that painted the lanes' viewport whole rather than from its kept pixels, and frames that
    // moved those pixels with the follow scroll.
    if (!layout) return;
    const auto share = [&state](std::int64_t frames) { return double(frames) / double(state.iterations()); };
    state.counters["whole_body"] = share(layout->retainedBody().wholeFrames() - whole);
    state.counters["scrolled_body"] = share(layout->retainedBody().scrolledFrames() - scrolled);
}

// Before the playhead reaches the follow point: nothing but the playhead moves.
void BM_PlayingFrame(benchmark::State& state) {
    runFrames(state, 1);
}

// Past the follow point: the view scrolls with the playhead every frame.
void BM_FollowScrollFrame(benchmark::State& state) {
    runFrames(state, 20);
}

// The reel: 48 lanes of 100 clips, following the playhead.
void BM_ReelFollowScrollFrame(benchmark::State& state) {
    runFrames(state, 20, 48);
}

// The same frames painting only what their own updates ask for.
void BM_FollowScrollOwnRepaint(benchmark::State& state) {
    runFrames(state, 20, 100, Repaint::asked);
}

void BM_ReelFollowScrollOwnRepaint(benchmark::State& state) {
    runFrames(state, 20, 48, Repaint::asked);
}

BENCHMARK(BM_PlayingFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_FollowScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_FollowScrollOwnRepaint)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ReelFollowScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ReelFollowScrollOwnRepaint)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    const int status =
        kadro::bench::runWithRatios(argc, argv,
                                    {Ratio::ofBudget("BM_PlayingFrame", frame, "16.7 ms frame"),
                                     Ratio::ofBudget("BM_FollowScrollFrame", frame, "16.7 ms frame"),
                                     Ratio::ofBudget("BM_ReelFollowScrollFrame", frame, "16.7 ms frame"),
                                     Ratio::ofBudget("BM_FollowScrollOwnRepaint", frame, "16.7 ms frame"),
                                     Ratio::ofBudget("BM_ReelFollowScrollOwnRepaint", frame, "16.7 ms frame")});
    shownScreen().reset();
    return status;
}
