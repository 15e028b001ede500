// The editor's control bar and time displays over lanes of the corpus's WAVs: the bar wide and compact,
// in seconds and in bars and beats, playing with a selection and the loop on, detecting the tempo; the
// transport readout with and without a selection; the LCD in both units. Without the corpus the lanes
// are left out.
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/EditorScene.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"
#include "NorviEditorEngine/Core/Audio/Output/NullOutputBackend.h"
#include "NorviEditorEngine/Views/ControlBar/Bar/MultiTrackControlBar.h"
#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCD.h"
#include "NorviEditorEngine/Views/Timecode/Readout/TimecodeReadout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QStyle>

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <thread>

namespace kadro {
namespace controlbar_states {

using namespace norvi::editor;
namespace fs = std::filesystem;
using Mode = MultiTrackEngine::GridMode;

// Workers the scene can hold: while held, work posted to them (the tempo analysis) waits.
struct HeldWorkers {
    // Declaration order matters: the thread starts running the context as soon as it is
    // constructed, so context and guard must come before it.
    asio::io_context context;
    // Without the guard, run() would return as soon as it found no work queued, and the thread
    // would end before the first task was posted.
    asio::executor_work_guard<asio::io_context::executor_type> guard = asio::make_work_guard(context);
    std::thread thread{[this] { context.run(); }};
    // Stops the context and waits for the thread to leave run(). Later posts are still accepted
    // but stay queued, as no thread runs them. There is no way back: a held scene stays held. The
    // joinable check allows a second call, which the destructor makes after detecting() has
    // already held the workers.
    void hold() {
        context.stop();
        if (thread.joinable()) thread.join();
    }
    // A std::thread destroyed while joinable ends the program, so the join has to happen here at
    // the latest.
    ~HeldWorkers() { hold(); }
};

// The engine over the corpus's lanes, its player and output, kept as long as the sheet.
struct BarScene {
    // Declared first and so destroyed last: the engine below is given this context's executor, and
    // the scene lets go of the engine before the context goes.
    HeldWorkers workers;
    std::shared_ptr<StreamingMixPlayer> player = nullOutputPlayer();
    std::shared_ptr<MultiTrackEngine> engine;
    SelectionLength selectionLength;
    // Never given a range, so one readout can show no selection while its neighbour, bound to
    // selectionLength, shows one.
    SelectionLength noSelection;
    double pointsPerSecond = 120;
    double trackHeight = 1.2;
};

// An unset and an empty variable are treated alike: both fall back to a path relative to the
// executable's directory. Existence is left to the caller to check.
fs::path corpusFiles() {
    const QByteArray configured = qgetenv("KADRO_CORPUS_DIR");
    const fs::path root = configured.isEmpty()
                              ? fs::path(QCoreApplication::applicationDirPath().toStdString()) / "../../../shared/corpus"
                              : fs::path(configured.toStdString());
    return root / "aaf/libaaf/aaf/Audio Files";
}

// Each call makes a separate engine, player and worker thread, so changing one scene's grid or
// playback leaves the others alone. With no corpus it returns early, with no lanes, markers or
// seek.
std::shared_ptr<BarScene> barScene() {
    auto scene = std::make_shared<BarScene>();
    scene->engine = std::make_shared<MultiTrackEngine>(
        std::make_shared<ExtAudioFileLoader>(), scene->player, 256, 3,
        MultiTrackEngine::Runtime{MainExecutor::get(), ContinuousClock::shared(), scene->workers.context.get_executor()});
    // Switched off before any track is added, so that loading the lanes does not bring its own
    // detection into the picture; detecting() asks for a run explicitly.
    scene->engine->isAutoTempoDetectionEnabled = false;
    const fs::path audio = corpusFiles();
    if (!fs::exists(audio / "speech-sample.wav")) return scene;
    const auto lane = [&](const char* name, const char* file, double start) {
        return TrackPlacement{name, {"Dialogue", 0x4F8DF5},
                              {{Uuid::random(), audio / file, start, 0, std::nullopt, std::nullopt}}};
    };
    bool done = false;
    // The handler sets `done` whether loading succeeded or threw, so a failed load ends the wait
    // below at once.
    asio::co_spawn(MainExecutor::get(),
                   scene->engine->addTracks({lane("Dialogue A", "speech-sample.wav", 0.5),
                                             lane("Dialogue B", "speech-sample_1.wav", 4.0),
                                             lane("Music", "LogicProX AAF Test_8#01.L.wav", 1.0)}),
                   [&](std::exception_ptr) { done = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Loading runs on the main executor, so this thread must keep pumping events; a blocking wait
    // would hold up the very work it waits for. The steady clock limits the wait to 20 seconds.
    while (!done && std::chrono::steady_clock::now() < deadline)
        pumpEvents(20);
    scene->engine->setMarkers({{Uuid::random(), 1.0, "Scene 12"}, {Uuid::random(), 6.0, "Door"}});
    scene->engine->seek(3.42);
    return scene;
}

// The zoom bindings capture `scene` by reference and the bar uses its engine, so the scene must
// outlive the returned widget. The starting zooms, 120 and 1.2, lie inside the ranges 20 to 400
// and 0.5 to 3.
QWidget* bar(BarScene& scene, int width, bool light = false) {
    ControlBarModel::Inputs inputs;
    inputs.pointsPerSecond = {[&scene] { return scene.pointsPerSecond; }, [&scene](double v) { scene.pointsPerSecond = v; }};
    inputs.zoomRange = {20, 400};
    inputs.verticalZoom = {[&scene] { return scene.trackHeight; }, [&scene](double v) { scene.trackHeight = v; }};
    inputs.verticalZoomRange = {0.5, 3};
    auto* accessory = new QLabel("Mine");
    auto* out = new MultiTrackControlBar(*scene.engine, inputs, accessory);
    if (light) out->setPalette(QApplication::style()->standardPalette());
    out->setFixedWidth(width);
    return out;
}

std::unique_ptr<QWidget> barSheet(const QString& caption, int width, const std::function<void(BarScene&)>& shape,
                                  bool light = false) {
    const auto scene = barScene();
    // The scene is shaped before the bar is built, so the bar starts out in the wanted state and
    // needs no refresh.
    shape(*scene);
    RenderCanvas canvas;
    canvas.add(caption, bar(*scene, width, light));
    // The local pointer ends with this function; tying the scene to the sheet keeps the bar's
    // references valid while it is drawn.
    keepWith(canvas.sheet(), scene);
    return canvas.take();
}

void none(BarScene&) {}

void musical(BarScene& scene) {
    scene.engine->setGridMode(Mode::musical);
    // At 96 BPM a beat lasts 60 / 96 = 0.625 s, so with quarter-note beats a 1/16 step is about
    // 0.156 s.
    scene.engine->setBPM(96);
    scene.engine->setGridDivision(GridDivision::note(16));
}

void playingLoop(BarScene& scene) {
    // Snapping goes off first so that the grid does not shift the range's ends. The playhead that
    // barScene put at 3.42 lies between 2.0 and 5.5, so playback starts inside the selection.
    scene.engine->setSnapEnabled(false);
    scene.engine->selectRange(2.0, 5.5);
    scene.engine->toggleLooping();
    scene.engine->play();
}

// The analysis is posted to the held workers, so the run stays out while the bar is drawn.
void detecting(BarScene& scene) {
    musical(scene);
    // Held before the detection is spawned; otherwise a quick analysis could finish before the bar
    // is drawn. The loop then pumps events until the engine reports the run, for at most 5
    // seconds.
    scene.workers.hold();
    spawn(MainExecutor::get(), scene.engine->detectTempo(true), "render state detection");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!scene.engine->isDetectingTempo() && std::chrono::steady_clock::now() < deadline)
        pumpEvents(5);
}

std::unique_ptr<QWidget> readouts() {
    const auto scene = barScene();
    RenderCanvas canvas;
    const TimecodeReadoutStyle style{TimecodeFormat::centiseconds, QColor(0x6FA8FF), TimecodeReadoutStyle::defaultFont(),
                                     true, "Selection"};
    canvas.add("Readout without a selection", new TimecodeReadout(*scene->engine, scene->noSelection, style,
                                                                  MainExecutor::get()));
    auto* selected = new TimecodeReadout(*scene->engine, scene->selectionLength, style, MainExecutor::get());
    canvas.add("Readout with a held selection of 75.5 s", selected);
    // Set after the readout exists, so it arrives as a change and the capsule animates in, which
    // settleReadouts waits out. The length shown is 77.5 - 2 = 75.5 s.
    scene->selectionLength.setRange(TimeRange(2, 77.5));
    keepWith(canvas.sheet(), scene);
    return canvas.take();
}

void settleReadouts(QWidget&) {
    pumpEvents(600); // the selection capsule's spring
}

std::unique_ptr<QWidget> lcds() {
    const auto seconds = barScene();
    // Grid mode belongs to the engine, so showing seconds and bars side by side takes two scenes.
    // The two LCDs in seconds share one engine and differ only in their format.
    const auto musicalScene = barScene();
    musical(*musicalScene);
    RenderCanvas canvas;
    canvas.add("LCD in seconds", new LogicTimecodeLCD(*seconds->engine, Binding<TimecodeFormat>::constant(TimecodeFormat::centiseconds)));
    canvas.add("LCD in seconds, milliseconds",
               new LogicTimecodeLCD(*seconds->engine, Binding<TimecodeFormat>::constant(TimecodeFormat::milliseconds)));
    canvas.add("LCD in bars and beats at 96 BPM",
               new LogicTimecodeLCD(*musicalScene->engine, Binding<TimecodeFormat>::constant(TimecodeFormat::centiseconds)));
    keepWith(canvas.sheet(), seconds);
    keepWith(canvas.sheet(), musicalScene);
    return canvas.take();
}

const RenderStateGroup states{
    {"controlbar-wide-seconds-dark", [] { return barSheet("The bar at 1400 points, seconds grid", 1400, none); }},
    {"controlbar-compact-seconds-dark", [] { return barSheet("Compact at 740 points: the row scrolls", 740, none); }},
    {"controlbar-wide-musical-dark", [] { return barSheet("Bars and beats: tempo, signature, 1/16 grid", 1400, musical); }},
    {"controlbar-compact-musical-light",
     [] { return barSheet("Compact, bars and beats, light", 740, musical, true); }},
    {"controlbar-playing-loop-dark",
     [] { return barSheet("Playing inside a selection with the loop on", 1400, playingLoop); }},
    {"controlbar-detecting-dark", [] { return barSheet("Detecting the tempo", 1400, detecting); }},
    {"timecode-readout-dark", readouts, settleReadouts},
    {"timecode-lcd-dark", lcds},
};

} // namespace controlbar_states
} // namespace kadro
