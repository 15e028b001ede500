// The editor's timeline layout over lanes from the corpus's WAVs: seconds and musical rulers with named
// markers, a tinted selection, the playhead mid-scrub, grids over row bands, and the track list header's
// menu, dark and light. Without the corpus the lanes are left out and the timeline is drawn empty.
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/EditorScene.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/Views/Track/TrackListHeader.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderSnapshotBuilder.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include <chrono>

namespace kadro {
namespace timeline_states {

using namespace norvi::editor;

constexpr double rowHeight = 64;

std::shared_ptr<EditorScene> loadScene() {
    auto scene = loadEditorScene({
        {"Dialogue A", {"Dialogue", 0x4F8DF5}, {corpusClip("speech-sample.wav", 0.5)}},
        {"Dialogue B", {"Dialogue", 0x4F8DF5}, {corpusClip("speech-sample_1.wav", 4.0)}},
        {"Music L", {"Music", 0xB36BE8}, {corpusClip("LogicProX AAF Test_8#01.L.wav", 1.0)}},
        {"Music R", {"Music", 0xB36BE8}, {corpusClip("LogicProX AAF Test_8#01.R.wav", 1.0)}},
        {"Tone", {"Effects", 0xF2A33A}, {corpusClip("m18dbs24le@48k-mono.wav", 2.0)}},
    });
    if (scene->engine->tracks().empty()) return scene;
    const double end = scene->engine->timelineDuration();
    scene->engine->setMarkers({{Uuid::random(), 0.5, "Scene 12"},
                               {Uuid::random(), end * 0.45, "Door slam"},
                               {Uuid::random(), end * 0.8, ""}});
    return scene;
}

QPalette lightPalette() {
    return QApplication::style()->standardPalette();
}

// The layout view over the scene at `pps`, with the inputs the timeline bridge pushes.
MultiTrackLayoutView* timeline(EditorScene& scene, double pps, MultiTrackEngine::GridMode mode) {
    return editorTimeline(scene.engine, {pps, rowHeight, 5, mode});
}

void selectRange(MultiTrackLayoutView& view, double from, double to) {
    view.setSelection(TimeRange(from, to));
    view.ruler().setSelection(TimeRange(from, to));
}

// Presses the playhead's handle and drags it `by` points, leaving the button down.
void scrub(MultiTrackLayoutView& view, double by) {
    PlayheadView& playhead = view.playhead();
    const QPointF at(6, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, playhead.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      {});
    QApplication::sendEvent(&playhead, &press);
    const QPointF to = at + QPointF(by, 0);
    QMouseEvent move(QEvent::MouseMove, to, playhead.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&playhead, &move);
}

std::unique_ptr<QWidget> secondsTimeline() {
    const auto scene = loadScene();
    RenderCanvas canvas;
    auto* view = timeline(*scene, 80, MultiTrackEngine::GridMode::seconds);
    selectRange(*view, 2.0, 4.5);
    canvas.add("Seconds ruler, named markers, a selection, the playhead mid-scrub", view);
    keepWith(canvas.sheet(), scene);
    return canvas.take();
}

std::unique_ptr<QWidget> musicalTimeline(bool dark) {
    const auto scene = loadScene();
    RenderCanvas canvas;
    auto* view = timeline(*scene, 160, MultiTrackEngine::GridMode::musical);
    selectRange(*view, 1.25, 2.5);
    if (!dark) view->setPalette(lightPalette());
    canvas.add("Musical ruler at 96 BPM, a 1/16 grid over row bands", view);
    keepWith(canvas.sheet(), scene);
    return canvas.take();
}

// The layout view has no meta-object of its own, so it is found by its C++ class.
MultiTrackLayoutView* findTimeline(QWidget& sheet) {
    for (QWidget* child : sheet.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<MultiTrackLayoutView*>(child)) return view;
    return nullptr;
}

void settleTimeline(QWidget& sheet) {
    auto* view = findTimeline(sheet);
    view->layoutIfNeeded();
    pumpEvents(400); // tiles of the waveform overlay
    if (view->selection() && view->selection()->start > 3) return;
    scrub(*view, 5.2 * view->pointsPerSecond);
    pumpEvents(50);
}

std::unique_ptr<QWidget> headerMenu(bool dark) {
    RenderCanvas canvas;
    TrackListHeaderModel model;
    model.trackCount = 5;
    model.selectedTrackCount = 2;
    model.hasAnyMute = true;
    auto* header = new TrackListHeader(model);
    header->setFixedSize(200, 24);
    if (!dark) header->setPalette(lightPalette());
    canvas.add("Track list header", header);
    QMenu* menu = header->menu();
    menu->setParent(nullptr);
    menu->setWindowFlags(Qt::Widget);
    if (!dark) menu->setPalette(lightPalette());
    canvas.add("Its menu: two selected tracks, a mute, no solo", menu);
    return canvas.take();
}

const RenderStateGroup states{
    {"timeline-seconds-dark", secondsTimeline, settleTimeline},
    {"timeline-musical-dark", [] { return musicalTimeline(true); }, settleTimeline},
    {"timeline-musical-light", [] { return musicalTimeline(false); }, settleTimeline},
    {"timeline-header-menu-dark", [] { return headerMenu(true); }},
    {"timeline-header-menu-light", [] { return headerMenu(false); }},
};

} // namespace timeline_states
} // namespace kadro
