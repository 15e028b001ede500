/*
 * Builds a complete visualiser object graph without a panel: a five-track project goes into the
 * project manager, the adapter turns it into engine lanes, and interaction, transport and track
 * actions are set on top. Loading ends by pumping events until the lanes match the adapter's plan,
 * so callers get a scene that is ready to draw. The parts hold references and raw pointers to one
 * another, so the scene has to outlive any screen made over it, and it takes its parts down
 * dependents first.
 */
#include "Kadro2PanelUI/Render/States/VisualizerScene.h"

#include "Kadro2PanelUI/Core/Timeline/EngineAudioLoader.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerView.h"

#include <chrono>

namespace kadro {
namespace {

// Returns the id rather than a reference, because a later push_back may move the tracks in memory
// while ids stay valid.
EntityID<Track> sceneTrack(Project& project, const std::string& name, ClipCategory category) {
    Track track;
    track.id = EntityID<Track>{Uuid::random()};
    track.name = name;
    track.proToolsName = name;
    track.category = category;
    track.channelCount = 1;
    project.tracks.push_back(track);
    return track.id;
}

// Adds a clip to the project's table and places it on the track `on`. Times are in seconds and
// become samples at the project's rate, which must be set first: at 48000, a start of 0.5 and a
// length of 4 give 24000 and 192000. An id that matches no track leaves the clip in the table but
// unplaced.
EntityID<Clip> sceneClip(Project& project, const EntityID<Track>& on, const std::string& file, double start,
                       double seconds, std::map<std::string, std::string> metadata) {
    Clip clip;
    clip.id = EntityID<Clip>{Uuid::random()};
    clip.name = file.substr(0, file.rfind('.'));
    clip.durationSamples = std::int64_t(seconds * double(project.sampleRate));
    clip.channelCount = 1;
    clip.fileURL = "file://" + (corpusAudioFolder() / file).string();
    clip.metadata = std::move(metadata);
    clip.sourceAAFName = "Reel 1 v3.aaf";
    // The count is read before the clip is inserted, so the first clip is "A1" and the second
    // "A2".
    clip.originalTrackName = "A" + std::to_string(project.clips.size() + 1);
    project.clips[clip.id] = clip;
    for (auto& track : project.tracks)
        if (track.id == on) track.clips.push_back({clip.id, std::int64_t(start * double(project.sampleRate))});
    return clip.id;
}

} // namespace

// Dependents go first: the actions refer to the adapter and the manager, the transport looks lanes
// up through a raw adapter pointer, and the adapter refers to the manager.
VisualizerScene::~VisualizerScene() {
    actions.reset();
    transport.reset();
    adapter.reset();
}

void VisualizerScene::settle() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Lanes are compared with the adapter's plan, not with the project's tracks, since a folded
    // pair makes the two counts differ. After 20 seconds the wait ends without an error, whatever
    // the state.
    do {
        pumpEvents(30);
    } while ((adapter->isRunning() || !adapter->plan() ||
              adapter->plan()->lanes.size() != editor->engine->tracks().size()) &&
             std::chrono::steady_clock::now() < deadline);
    pumpEvents(100);
}

void VisualizerScene::inspect(const EntityID<Clip>& clip) const {
    for (const auto& lane : editor->engine->tracks())
        for (const auto& c : lane.clips)
            if (c.id == clip.rawValue) interaction->doubleClick(c);
}

std::shared_ptr<VisualizerScene> loadVisualizerScene() {
    if (!std::filesystem::exists(corpusAudioFolder() / "speech-sample.wav")) return nullptr;
    auto scene = std::make_shared<VisualizerScene>();
    scene->editor = std::make_shared<EditorScene>();
    auto& editor = *scene->editor;
    editor.player = nullOutputPlayer(editor.output);
    editor.engine = std::make_shared<norvi::editor::MultiTrackEngine>(
        std::make_shared<EngineAudioLoader>(), editor.player, 256, 3, norvi::editor::MultiTrackEngine::Runtime::standard());
    editor.engine->isAutoTempoDetectionEnabled = false;

    Project project;
    project.name = "Reel 1";
    project.sampleRate = 48000;
    // Twelve seconds hold all the clips: the last starts at 9 and runs for 2.
    project.durationSamples = 12 * 48000;
    const auto left = sceneTrack(project, "Dialog_L", ClipCategory::speech);
    const auto right = sceneTrack(project, "Dialog_R", ClipCategory::speech);
    scene->boom = sceneTrack(project, "Boom", ClipCategory::speech);
    scene->music = sceneTrack(project, "Score", ClipCategory::music);
    scene->effects = sceneTrack(project, "Doors", ClipCategory::sfx);
    scene->dialog = left;
    scene->dialogClip = sceneClip(project, left, "LogicProX AAF Test_8#01.L.wav", 0.5, 4, {{"SCENE", "12"}, {"TAKE", "3"}});
    sceneClip(project, right, "LogicProX AAF Test_8#01.R.wav", 0.5, 4, {{"SCENE", "12"}, {"TAKE", "3"}});
    scene->boomClip = sceneClip(project, scene->boom, "speech-sample.wav", 5, 3, {{"originator", "Sound Devices 833"}});
    sceneClip(project, scene->music, "speech-sample_1.wav", 2, 4, {});
    sceneClip(project, scene->effects, "m18dbs24le@48k-mono.wav", 9, 2, {});
    Project original = project;
    // Index 2 is the boom track, the third one added above; reordering the sceneTrack calls would
    // rename another track.
    original.tracks[2].name = "BOOM_01";

    // Captures a raw pointer, as a shared one stored inside the scene's own manager would keep the
    // scene alive for good. Settings are read at each call, so later changes to the scene's
    // settings are seen.
    auto settings = [s = scene.get()] { return s->settings; };
    scene->manager = std::make_unique<ProjectManager>(settings);
    scene->manager->load(original, project, std::nullopt);
    scene->adapter = std::make_unique<EngineProjectAdapter>(editor.engine, *scene->manager, settings, [] { return ImportSettings{}; });
    scene->interaction = std::make_shared<TimelineInteraction>(editor.engine, [](const auto&, const auto&) { return true; });
    scene->viewport = std::make_unique<TimelineViewport>();
    scene->transport = std::make_unique<TransportController>(
        editor.engine, [m = scene->manager.get()] { return projectOrNull(m->displayedProject()); },
        [a = scene->adapter.get()](const Uuid& lane) { return a->trackID(lane); }, *scene->viewport,
        ContinuousClock::shared());
    scene->actions = std::make_shared<TrackActions>(*scene->manager, *scene->adapter, editor.engine, settings);
    scene->settle();
    return scene;
}

// The view is returned without a parent, so the caller has to place it in one, and it works on
// references into `scene`.
QWidget* visualizerScreen(VisualizerScene& scene, QSize size, std::function<QWidget*(QWidget&)> makeClipPanelHost) {
    VisualizerView::Callbacks callbacks;
    callbacks.onPrevious = [] {};
    callbacks.makeClipPanelHost = std::move(makeClipPanelHost);
    auto* view = new VisualizerView(
        VisualizerModel::Parts{*scene.adapter, scene.editor->engine, *scene.manager, *scene.interaction, nullptr,
                               *scene.transport, *scene.viewport},
        true, ImportSettings{}, callbacks, norvi::editor::MultiTrackEngine::Runtime::standard(),
        ContinuousClock::shared());
    view->setFixedSize(size);
    return view;
}

} // namespace kadro
