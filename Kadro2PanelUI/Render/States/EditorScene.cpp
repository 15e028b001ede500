/*
 * Builds a working editor engine with no audible output and turns it into a timeline view.
 * loadEditorScene joins a player, a null output and an engine, then starts the load and pumps
 * events until it ends or time runs out. editorTimeline copies duration, lane count, markers and
 * clips from the engine once, at the call, so the lanes have to be loaded before it runs. Both
 * work with no lanes, which is what a missing corpus gives.
 */
#include "Kadro2PanelUI/Render/States/EditorScene.h"

#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"

#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderSnapshotBuilder.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include <QCoreApplication>

#include <asio/co_spawn.hpp>
#include <chrono>

namespace kadro {

namespace fs = std::filesystem;
using namespace norvi::editor;

fs::path corpusAudioFolder() {
    // An unset variable and an empty one count the same: both fall back to a path three levels
    // above the application's folder, which needs the application object to exist already.
    const QByteArray configured = qgetenv("KADRO_CORPUS_DIR");
    const fs::path corpus =
        configured.isEmpty()
            ? fs::path(QCoreApplication::applicationDirPath().toStdString()) / "../../../shared/corpus"
            : fs::path(configured.toStdString());
    return corpus / "aaf/libaaf/aaf/Audio Files";
}

ClipPlacement corpusClip(const std::string& file, double start) {
    return {Uuid::random(), corpusAudioFolder() / file, start, 0, std::nullopt, std::nullopt};
}

MultiTrackLayoutView* editorTimeline(const std::shared_ptr<MultiTrackEngine>& shared, const TimelineLook& look) {
    auto* view = new MultiTrackLayoutView(MultiTrackEngine::Runtime::standard());
    const MultiTrackEngine& engine = *shared;
    const double pps = look.pointsPerSecond;
    view->setEngine(shared);
    // The height follows the rows asked for, not the lanes loaded: the default look gives 24 + 64
    // * 5 + 16 = 360. A fractional row height is cut to whole points first.
    view->setFixedSize(1100, 24 + int(look.rowHeight) * look.shownRows + 16);
    // An engine without clips still gets one second of timeline, so the content width below is 80
    // points at the default zoom and not zero.
    view->duration = std::max(engine.timelineDuration(), 1.0);
    view->pointsPerSecond = pps;
    view->setContentWidth(view->duration * pps);
    view->setLanesHeight(look.rowHeight * double(engine.tracks().size()));
    view->gridView().setRowHeight(look.rowHeight);
    GridlineView& grid = view->frontGridView();
    grid.setGridMode(look.mode);
    grid.setSnapInterval(1.0);
    grid.setGridDivision(GridDivision::note(16));
    // The ruler is given the same tempo and mode further down; change both together or the lines
    // and the labels disagree.
    grid.setTempo(Tempo(96, TimeSignature(4, 4)));
    TimeRulerView& ruler = view->ruler();
    ruler.setPointsPerSecond(pps);
    ruler.setTotalDuration(view->duration);
    ruler.setMarkers(engine.markers());
    ruler.setGridMode(look.mode);
    ruler.setTempo(Tempo(96, TimeSignature(4, 4)));
    view->setResolvedWaveformBackend(waveform_backend::Resolved::metal);
    view->waveformOverlay().setRowHeight(look.rowHeight);
    view->waveformOverlay().setSnapshots(ClipRenderSnapshotBuilder::snapshots(engine.tracks(), {}));
    view->refreshTrackListHeader();
    return view;
}

// The player is built on a plain reference to the output, so the deleter holds a share of it. The
// player is deleted first and the output is let go only afterwards, whoever drops the last
// pointer.
std::shared_ptr<StreamingMixPlayer> nullOutputPlayer(std::shared_ptr<NullOutputBackend> output) {
    auto* player = new StreamingMixPlayer(MixerConfiguration::defaultConfiguration(), *output, *ContinuousClock::shared());
    return std::shared_ptr<StreamingMixPlayer>(player, [output](StreamingMixPlayer* gone) { delete gone; });
}

std::shared_ptr<EditorScene> loadEditorScene(const std::vector<TrackPlacement>& lanes) {
    auto scene = std::make_shared<EditorScene>();
    scene->player = nullOutputPlayer(scene->output);
    scene->engine = std::make_shared<MultiTrackEngine>(std::make_shared<ExtAudioFileLoader>(), scene->player,
                                                       256, 3, MultiTrackEngine::Runtime::standard());
    scene->engine->isAutoTempoDetectionEnabled = false;
    // This one file stands for the whole corpus. Without it the scene comes back complete, with
    // player and engine but no lanes.
    if (!fs::exists(corpusAudioFolder() / "speech-sample.wav")) return scene;
    bool done = false;
    // The handler ignores the exception it is given, so a load that throws ends the wait just as a
    // finished one does.
    asio::co_spawn(MainExecutor::get(), scene->engine->addTracks(lanes),
                   [&](std::exception_ptr) { done = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The load is spawned on the main executor, so the wait pumps events between checks and does
    // not simply sleep.
    while (!done && std::chrono::steady_clock::now() < deadline)
        pumpEvents(20);
    return scene;
}

} // namespace kadro
