// The visualiser screen over a project whose clips play the corpus's WAVs from two AAFs, with boundary
// and comment markers: the screen at fit, the header with the full and the compact status pill (the
// original look of the toggle; the classified look is the one at fit), a multi-selection, a drop hint over a hovered lane,
// clips with incomplete metadata, a boundary's and a comment's popup, and the rebuilding placeholder.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Core/Timeline/EngineAudioLoader.h"
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineViewport.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/EditorScene.h"
#include "Kadro2PanelUI/Render/States/ShownAnalysis.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/MarkerLayer.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/TimelineInteractionLayer.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerView.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"
#include "NorviEditorEngine/Core/Audio/Output/NullOutputBackend.h"

#include <QApplication>
#include <QMouseEvent>

#include <condition_variable>
#include <mutex>
#include <tuple>

namespace kadro {
namespace visualizer_states {

namespace editor = norvi::editor;

// The panel's loader; while holding, every decode waits until the rig lets it go.
class HeldLoader final : public editor::AudioFileLoading {
public:
    editor::TrackModel loadTrack(const std::filesystem::path& at, std::int64_t baseBinSize) const override {
        std::unique_lock lock(mutex_);
        // The predicate lets a load straight through when nothing is held and sends it back to
        // waiting after a spurious wake-up.
        released_.wait(lock, [&] { return !holding_; });
        // Unlocked before decoding, so that loads can run side by side and hold() never waits for
        // a decode to end.
        lock.unlock();
        return real_.loadTrack(at, baseBinSize);
    }
    // The flag changes under the lock, so a load can't miss it between its check and its wait. The
    // lock is gone before the notification, so woken loads can take it at once.
    void hold(bool holding) {
        {
            std::lock_guard lock(mutex_);
            holding_ = holding;
        }
        released_.notify_all();
    }

private:
    EngineAudioLoader real_;
    // Mutable because loadTrack is const yet has to lock and wait.
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    bool holding_ = false;
};

// The objects under the screen, built in order of declaration: the player needs the output, and
// the engine needs the loader and the player. The loader and the output stay reachable so that a
// state can stall decoding or make playback fail. The callbacks below capture `this`, so a rig
// must stay at one address; it is made in a shared pointer and its unique members rule out copies.
struct Rig {
    std::shared_ptr<HeldLoader> loader = std::make_shared<HeldLoader>();
    std::shared_ptr<editor::NullOutputBackend> output = std::make_shared<editor::NullOutputBackend>();
    std::shared_ptr<editor::StreamingMixPlayer> player = nullOutputPlayer(output);
    std::shared_ptr<editor::MultiTrackEngine> engine =
        std::make_shared<editor::MultiTrackEngine>(loader, player, 256, 3, editor::MultiTrackEngine::Runtime::standard());
    ProjectManager manager{[] { return CategorySettings::initial(); }};
    std::unique_ptr<EngineProjectAdapter> adapter;
    std::unique_ptr<TimelineInteraction> interaction;
    TimelineViewport viewport;
    std::unique_ptr<TransportController> transport;
    std::shared_ptr<ShownAnalysis> shown;

    Rig() {
        engine->isAutoTempoDetectionEnabled = false;
        engine->setUndoEnabled(false);
        adapter = std::make_unique<EngineProjectAdapter>(
            engine, manager, [] { return CategorySettings::initial(); }, [] { return ImportSettings{}; });
        // Decides whether dragged clips may land on a lane: the lane is resolved to its project
        // track, the engine's ids are wrapped as clip ids, and the project manager has the last
        // word. A lane without a track refuses the drop.
        interaction = std::make_unique<TimelineInteraction>(
            engine, [this](const std::vector<Uuid>& clips, const Uuid& lane) {
                const auto track = adapter->trackID(lane);
                std::vector<EntityID<Clip>> ids;
                for (const auto& clip : clips) ids.push_back(EntityID<Clip>{clip});
                return track && manager.canMoveClips(ids, *track);
            });
        transport = std::make_unique<TransportController>(
            engine, [this] { return projectOrNull(manager.project()); }, [this](const Uuid& lane) { return adapter->trackID(lane); },
            viewport, ContinuousClock::shared());
    }
    // Releases held decodes first, because a load still waiting in the loader would otherwise
    // never return. The transport and the interaction go before the adapter, since their callbacks
    // look lanes up through it, and the adapter goes before the engine and the manager it was
    // built on.
    ~Rig() {
        loader->hold(false);
        transport.reset();
        interaction.reset();
        adapter.reset();
    }
};

// `start` is in seconds, `samples` a length at 48 kHz: 284630 samples last about 5.93 seconds.
struct Placement {
    const char* file;
    double start;
    std::int64_t samples;
};

// Two AAFs on one timeline: three tracks from the first, two from the second, 48 kHz.
Project shownProject(const std::string& name, bool slated, int copies = 1) {
    Project project;
    project.name = name;
    project.durationSamples = 48000 * 40;
    project.startTimecode = "01:00:00:00";
    const auto folder = corpusAudioFolder();
    struct Row {
        const char* track;
        ClipCategory category;
        const char* source;
        std::vector<Placement> clips;
    };
    const std::vector<Row> rows = {
        {"DX Boom", ClipCategory::speech, "Reel A.aaf", {{"speech-sample.wav", 0.5, 284630}, {"speech-sample_1.wav", 9, 284630}}},
        {"DX Lav", ClipCategory::speech, "Reel A.aaf", {{"speech-sample_1.wav", 1.5, 284630}}},
        {"FX Doors", ClipCategory::sfx, "Reel A.aaf", {{"m18dbs24le@48k-mono.wav", 4, 240000}}},
        {"MX Cue", ClipCategory::music, "Reel B.aaf", {{"LogicProX AAF Test_8#01.L.wav", 20, 421168}}},
        {"DX Wild", ClipCategory::speech, "Reel B.aaf", {{"speech-sample.wav", 24, 284630}}},
    };
    int take = 1;
    // Each copy repeats the five rows at the same times with fresh ids, so two copies give ten
    // tracks and twelve clips. The take number runs on across copies.
    for (int copy = 0; copy < copies; ++copy)
    for (const auto& row : rows) {
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = track.proToolsName = row.track;
        track.category = row.category;
        track.sourceAAFName = row.source;
        for (const auto& placed : row.clips) {
            Clip clip;
            clip.id = EntityID<Clip>{Uuid::random()};
            clip.name = std::string(placed.file).substr(0, std::string(placed.file).rfind('.'));
            clip.fileURL = "file://" + (folder / placed.file).string();
            clip.durationSamples = placed.samples;
            clip.channelCount = 1;
            clip.sourceAAFName = row.source;
            // Without `slated` only odd takes get a scene and a take, so of the six clips of one
            // copy the second, fourth and sixth have no metadata.
            if (slated || take % 2) clip.metadata = {{"SCENE", "12"}, {"TAKE", std::to_string(take)}};
            ++take;
            project.clips[clip.id] = clip;
            track.clips.push_back({clip.id, std::int64_t(placed.start * 48000)});
        }
        project.tracks.push_back(track);
    }
    // Positions are in samples and line up with the clips: "Reel B" at 20 seconds is where the
    // music clip starts, "Door slam" at 4 seconds is the start of the effects clip, and "Music in"
    // follows at 20.5.
    project.markers = {{"Reel A", 0, Marker::Kind{"BoundaryMarker"}},
                       {"Reel B", 48000 * 20, Marker::Kind{"BoundaryMarker"}},
                       {"Door slam", 48000 * 4, Marker::Kind{"DescriptiveMarker"}},
                       {"Music in", 48000 * 20 + 24000, Marker::Kind{"DescriptiveMarker"}}};
    return project;
}

// Tests the condition before each round, so one that already holds costs nothing. When the rounds
// run out it returns without a sign of failure, and the caller draws whatever is there.
void waitFor(const std::function<bool()>& reached, int rounds = 400) {
    for (int i = 0; i < rounds && !reached(); ++i) pumpEvents(10);
}

struct Options {
    std::string name = "Reel 1 and 2";
    bool slated = true;
    bool withAnalysis = false;
    // A value starts an analysis even without `withAnalysis` and holds it at this progress;
    // without one the analysis runs to its end.
    std::optional<ClassificationProgress> classifying;
    bool showsOriginal = false;
    bool hasOriginal = true; // an original that differs from the classified project
    bool holdLoading = false; // with the tracks twice: a bulk load
    QSize size{1400, 760};
    std::optional<std::pair<std::string, double>> start; // the project's start timecode and frame rate
};

// The screen over a loaded project; `prepare` acts on the rig and the screen once the lanes are in.
std::unique_ptr<QWidget> screen(const Options& options, const std::function<void(Rig&, VisualizerView&)>& prepare = {}) {
    auto sheet = std::make_unique<QWidget>();
    auto& rig = keepWith(*sheet, std::make_shared<Rig>());
    // Has to come before the project is loaded, or decoding could start and lanes could arrive
    // before the hold.
    rig.loader->hold(options.holdLoading);
    Project edited = shownProject(options.name, options.slated, options.holdLoading ? 2 : 1);
    if (options.start) std::tie(edited.startTimecode, edited.frameRate) = *options.start;
    Project original = edited;
    // Clearing the categories of the original's tracks is the whole difference between the two
    // projects; names, clips and markers are the same.
    if (options.hasOriginal)
        for (auto& track : original.tracks) track.category = ClipCategory::unknown;
    rig.manager.load(original, edited, std::nullopt);
    if (options.showsOriginal) rig.manager.setShowingOriginal(true);
    if (options.withAnalysis || options.classifying) {
        rig.shown = std::make_shared<ShownAnalysis>();
        const std::string file = "Reel 1.aaf";
        rig.shown->reader->payloads = {{"session:" + file, shownPayload("Reel 1", 3)},
                                       {"extract:" + file, shownPayload("Reel 1", 3)}};
        // An empty value holds nothing. The condition given to start() below mirrors this: it
        // waits for exactly the held progress, or else for the finished phase.
        rig.shown->classifier->holdAt = options.classifying;
        const auto classifying = options.classifying;
        rig.shown->start(AnalysisSource::aaf("/media/" + file), [classifying](const SessionAnalysis& a) {
            return classifying ? a.phase().progress == *classifying
                               : a.phase().kind == AnalysisPhase::Kind::finished;
        });
    }
    // Counts the tracks of a single copy, five, from a throwaway project, so the number follows
    // the table of rows.
    const std::size_t lanes = shownProject("", true).tracks.size();
    // Both conditions are needed: the lane count alone could be reached while the adapter is still
    // rebuilding. With loading held the rebuild can't finish, so the other branch waits only for
    // it to begin.
    if (!options.holdLoading) waitFor([&] { return rig.engine->tracks().size() == lanes && !rig.adapter->isRebuilding(); });
    else waitFor([&] { return rig.adapter->isRebuilding(); });
    VisualizerView::Callbacks callbacks;
    callbacks.onPrevious = [] {};
    callbacks.onStopAnalysis = [] {};
    auto* view = new VisualizerView(
        VisualizerModel::Parts{*rig.adapter, rig.engine, rig.manager, *rig.interaction,
                               rig.shown ? rig.shown->analysis : nullptr, *rig.transport, rig.viewport},
        true, ImportSettings{}, callbacks, editor::MultiTrackEngine::Runtime::standard(), ContinuousClock::shared(),
        sheet.get());
    view->resize(options.size);
    sheet->resize(options.size);
    sheet->show();
    // The screen is shown and given time to lay itself out before `prepare` runs, since hovering
    // needs the real geometry; the second round lets the effects of `prepare` appear.
    pumpEvents(300);
    if (prepare) prepare(rig, *view);
    pumpEvents(200);
    return sheet;
}

// A clip of the engine by lane and place.
const editor::TrackClip& engineClip(Rig& rig, std::size_t lane, std::size_t index = 0) {
    return rig.engine->tracks()[lane].clips[index];
}

// Moves the pointer over a point of the ruler strip (marker coordinates) of the screen's timeline.
void hoverMarker(VisualizerView& view, QPointF marker) {
    auto& layer = view.markerLayer();
    const auto geometry = layer.geometry();
    if (!geometry) return;
    // The ruler strip sits right above the visible rectangle, so its top is that rectangle's top
    // less the ruler's height. With a rectangle at (200, 60) and a ruler of 40, marker point (10,
    // 8) becomes (210, 28) in the layer.
    const QPointF local(geometry->visibleRect.left() + marker.x(), geometry->visibleRect.top() - geometry->rulerHeight + marker.y());
    const QPoint global = layer.mapToGlobal(local).toPoint();
    // The move goes to the innermost child under the point, as a real pointer's would, with the
    // position mapped into that child's coordinates. Where no child lies there, nothing is sent.
    QWidget* target = view.childAt(view.mapFromGlobal(global));
    if (!target) return;
    QMouseEvent move(QEvent::MouseMove, QPointF(target->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// Where a time falls in the strip after scrolling: 4 seconds at 80 points per second with a scroll
// of 100 gives 220. Before there is a geometry the scroll counts as 0.
double markerX(VisualizerView& view, double seconds) {
    const auto geometry = view.markerLayer().geometry();
    return seconds * view.model().pointsPerSecond() - (geometry ? geometry->scrollOffset : 0);
}

const RenderStateGroup states{
    {"visualizer-fit", [] { return screen({}); }},
    {"visualizer-drop-frame-start",
     [] {
         Options o;
         // The semicolon marks drop-frame timecode, at 30000/1001 or about 29.97 frames per
         // second. The start lies 48 frames, some 1.6 seconds, before 01:00:00;00, so the hour is
         // crossed near the left edge.
         o.start = {{"00:59:58;12", 30000.0 / 1001}};
         return screen(o);
     }},
    {"visualizer-no-sound-output",
     [] {
         return screen({}, [](Rig& rig, VisualizerView&) {
             // The failure is armed before playback is toggled, so that this very start is the one
             // that fails.
             rig.output->failStarts("no sound server");
             rig.transport->togglePlayback();
         });
     }},
    {"visualizer-header-full",
     [] {
         Options o;
         o.name = "Reel";
         o.hasOriginal = false;
         o.classifying = ClassificationProgress::classifyingClips(7, 40);
         o.size = {1400, 240};
         return screen(o);
     }},
    {"visualizer-header-compact",
     [] {
         Options o;
         o.name = "A long reel name for the header";
         o.classifying = ClassificationProgress::classifyingClips(7, 40);
         o.showsOriginal = true;
         o.size = {1000, 240};
         return screen(o);
     }},
    {"visualizer-multi-selection",
     [] {
         return screen({}, [](Rig& rig, VisualizerView&) {
             // Picks clips on two lanes, coming back to the first, so the selection spans lanes
             // and holds both clips of one.
             rig.interaction->commandClick(engineClip(rig, 0, 0));
             rig.interaction->commandClick(engineClip(rig, 1));
             rig.interaction->commandClick(engineClip(rig, 0, 1));
         });
     }},
    {"visualizer-drop-hint",
     [] {
         return screen({}, [](Rig& rig, VisualizerView&) {
             rig.interaction->setTool(TimelineInteraction::Tool::grabber);
             rig.interaction->dragBegan(engineClip(rig, 0, 1));
             // No end of the drag follows, so the hint over the second lane is still up when the
             // picture is taken.
             rig.interaction->dragMoved(rig.engine->tracks()[1].id);
         });
     }},
    {"visualizer-incomplete-clips",
     [] {
         Options o;
         o.slated = false;
         o.withAnalysis = true;
         return screen(o, [](Rig& rig, VisualizerView&) { rig.engine->selectClip(engineClip(rig, 1).id); });
     }},
    {"visualizer-boundary-popup",
     [] {
         return screen({}, [](Rig&, VisualizerView& view) {
             pumpEvents(100);
             // Aims 10 points to the right of the "Reel B" boundary at 20 seconds and 8 below the
             // top of the strip.
             hoverMarker(view, {markerX(view, 20) + 10, 8});
         });
     }},
    {"visualizer-comment-popup",
     [] {
         return screen({}, [](Rig& rig, VisualizerView& view) {
             // Markers are switched on and given time to appear before the pointer moves to "Door
             // slam" at 4 seconds, lower in the strip than the boundary.
             rig.interaction->setShowsMarkers(true);
             pumpEvents(150);
             hoverMarker(view, {markerX(view, 4), 32});
         });
     }},
    {"visualizer-rebuilding",
     [] {
         Options o;
         // The hold stays on after the screen is returned, so the placeholder remains until the
         // rig's destructor lets the loads go.
         o.holdLoading = true;
         return screen(o);
     }},
};

} // namespace visualizer_states
} // namespace kadro
