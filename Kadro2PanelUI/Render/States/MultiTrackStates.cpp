// The multitrack editor over lanes of the corpus's WAVs: clip cards with waveforms under both backends,
// a selected clip with its trim handles mid-trim, clip drags over a fitting and a refusing lane, dim
// ranges, a header reorder with its drop target, and track headers at 57, 68, 76 and 98 points, dark and
// light. Without the corpus the lanes are left out and the editor is drawn empty.
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/EditorScene.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackGutterPane.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesPane.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Track/TrackCardView.h"
#include "NorviEditorEngine/Views/Track/TrackHeaderView.h"
#include "NorviEditorEngine/Views/Track/TrimHandleView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

namespace kadro {
namespace {

using namespace norvi::editor;

// The scene and the editor's own values, kept as long as the sheet.
struct EditorRig {
    std::shared_ptr<EditorScene> scene;
    // The zoom in points per second. The editor binds to this very field, so the rig must outlive
    // the view and must not be copied in its place.
    double pps = 62;
};

// The drag states depend on these starts. The first clip begins at 0.5; one row down, "Dialogue B"
// is empty until 7.0, while two rows down "Music L" already has a clip from 1.0. Moving a start
// can turn the fitting drop into a refused one, or the other way round.
std::shared_ptr<EditorRig> loadRig() {
    auto rig = std::make_shared<EditorRig>();
    rig->scene = loadEditorScene({
        {"Dialogue A",
         {"Dialogue", 0x4F8DF5},
         {corpusClip("speech-sample.wav", 0.5), corpusClip("m18dbs24le@48k-mono.wav", 8.0)}},
        {"Dialogue B", {"Dialogue", 0x4F8DF5}, {corpusClip("speech-sample_1.wav", 7.0)}},
        {"Music L", {"Music", 0xB36BE8}, {corpusClip("LogicProX AAF Test_8#01.L.wav", 1.0)}},
        {"Music R", {"Music", 0xB36BE8}, {corpusClip("LogicProX AAF Test_8#01.R.wav", 1.0)}},
        {"Effects", {"Effects", 0xF2A33A}, {corpusClip("m18dbs24le@48k-mono.wav", 3.0)}},
    });
    return rig;
}

QPalette lightPalette() {
    return QApplication::style()->standardPalette();
}

MultiTrackView* editor(EditorRig& rig, WaveformRenderingBackend backend, bool dark) {
    MultiTrackView::Options options;
    options.waveformBackend = backend;
    options.allowsClipHorizontalMove = true;
    options.allowsClipLaneMove = true;
    options.zoomRange = {0.48, 2400};
    const auto& tracks = rig.scene->engine->tracks();
    // The ranges are keyed by lane id, so the fifth lane must exist before it is indexed; with an
    // empty engine no range is set. At 62 points per second, 5.5 to 8.0 covers 341 to 496 points.
    if (tracks.size() == 5) options.laneDimRanges[tracks[4].id] = {{5.5, 8.0}};
    auto* view = new MultiTrackView(rig.scene->engine, ValueBinding<double>::over(rig.pps), std::nullopt,
                                    std::nullopt, options, MultiTrackEngine::Runtime::standard());
    // Room for five rows of 68 whether or not the lanes were loaded: 40 + 340 + 12 = 392.
    view->setFixedSize(1100, 40 + 68 * 5 + 12);
    // The palette is set on this view alone, so the application's own stays as it is for the other
    // states.
    if (!dark) view->setPalette(lightPalette());
    return view;
}

// A sheet of one editor; `prepare` changes the engine before it is shown.
std::unique_ptr<QWidget> editorSheet(const QString& caption, WaveformRenderingBackend backend, bool dark,
                                     const std::function<void(MultiTrackEngine&)>& prepare = {}) {
    const auto rig = loadRig();
    MultiTrackEngine& engine = *rig->scene->engine;
    // The callback runs only with all five lanes present, which is why selectFirstClip can index
    // lanes and clips without checks.
    if (prepare && engine.tracks().size() == 5) prepare(engine);
    RenderCanvas canvas;
    canvas.add(caption, editor(*rig, backend, dark));
    // The sheet takes a share of the rig before this function's own share goes. Without it the
    // zoom the editor is bound to would be destroyed on return.
    keepWith(canvas.sheet(), rig);
    return canvas.take();
}

// Selects a clip in the first lane and then the second lane itself, so both kinds of selection
// show in one picture on different rows.
void selectFirstClip(MultiTrackEngine& engine) {
    engine.clickClip(engine.tracks()[0].clips[0].id, false, false);
    engine.toggleTrackSelection(engine.tracks()[1].id);
}

// Tests each descendant by its C++ type and returns the first match, or null when the sheet holds
// no editor; the callers check for that.
MultiTrackView* findEditor(QWidget& sheet) {
    for (QWidget* child : sheet.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<MultiTrackView*>(child)) return view;
    return nullptr;
}

// Null when the host has no content or content of another type.
MultiTrackLanesPane* lanesOf(MultiTrackView& view) {
    return dynamic_cast<MultiTrackLanesPane*>(view.layoutView()->lanesHost().content());
}

// A press at `at` on `widget` and a move `by` further, the button left down.
void pressAndMove(QWidget& widget, QPointF at, QPointF by) {
    const QPointF global = widget.mapToGlobal(at); // the widget may follow the pointer
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &press);
    // The move comes in two steps, so a drag of (14, 68) passes through (7, 34) first. The target
    // is mapped back from global coordinates at each step, because the first move may have shifted
    // the widget. No release follows, which leaves the drag held for the picture.
    for (const double share : {0.5, 1.0}) {
        const QPointF to = widget.mapFromGlobal(global + by * share);
        QMouseEvent move(QEvent::MouseMove, to, global + by * share, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&widget, &move);
    }
}

// The sheet is not needed, since pumping runs events for the whole application; the parameter is
// there to fit the state table.
void settleEditor(QWidget&) {
    pumpEvents(500); // layout, row windows and overlay tiles
}

// Drags the first lane's first clip `rows` rows down and holds it there.
std::function<void(QWidget&)> holdClipDrag(double rows) {
    // rows is captured by value because the function returned here runs long after holdClipDrag
    // has ended.
    return [rows](QWidget& sheet) {
        settleEditor(sheet);
        MultiTrackView* view = findEditor(sheet);
        MultiTrackLanesPane* lanes = view ? lanesOf(*view) : nullptr;
        if (!lanes || lanes->content().tracks.empty()) return;
        // 68 is the row height the editor is sized for, so 1 and 2 rows are 68 and 136 points
        // down. The 14 points to the right move the clip about 0.23 s later at 62 points per
        // second.
        if (TrackCardView* card = lanes->cardView(lanes->content().tracks[0].clips[0].id))
            pressAndMove(*card, QPointF(60, 30), QPointF(14, rows * 68));
        pumpEvents(100);
    };
}

// The order matters: the cards can be looked up only after the editor has settled, and the handle
// is pressed only once it is known to exist. With no lanes it returns early and the editor stays
// as drawn.
void holdTrim(QWidget& sheet) {
    settleEditor(sheet);
    MultiTrackView* view = findEditor(sheet);
    MultiTrackLanesPane* lanes = view ? lanesOf(*view) : nullptr;
    if (!lanes || lanes->content().tracks.empty()) return;
    TrackCardView* card = lanes->cardView(lanes->content().tracks[0].clips[0].id);
    if (!card || !card->trailingHandle()) return;
    card->card().setTrimExpanding(true);
    // The handle is pulled 90 points left, which at 62 points per second takes about 1.45 s off
    // the clip's end.
    pressAndMove(*card->trailingHandle(), QPointF(3, 10), QPointF(-90, 0));
    pumpEvents(100);
}

// Works on the gutter pane, not the lanes pane, since the headers live there. It presses the first
// header and holds it 1.6 * 68 = 108.8 points lower, between whole rows, so a drop target has to
// be chosen.
void holdReorder(QWidget& sheet) {
    settleEditor(sheet);
    MultiTrackView* view = findEditor(sheet);
    auto* gutter =
        view ? dynamic_cast<MultiTrackGutterPane*>(view->layoutView()->gutterHost().content()) : nullptr;
    if (!gutter || gutter->content().tracks.empty()) return;
    if (TrackHeaderView* header = gutter->headerView(gutter->content().tracks[0].id))
        pressAndMove(*header, QPointF(120, 30), QPointF(0, 1.6 * 68));
    pumpEvents(100);
}

// One header at a row height, with the inputs a track list would give it.
TrackHeaderView* header(double rowHeight, const std::string& name, TrackCategory category, bool dark,
                        std::function<void(TrackHeader::Inputs&)> vary = {}) {
    auto* view = new TrackHeaderView;
    TrackHeader::Inputs in;
    in.track.name = name;
    in.track.category = std::move(category);
    in.rowHeight = rowHeight;
    in.channelCount = 1;
    in.faderDB = -6;
    // Runs after the defaults are filled in and before the inputs are moved into the view, so a
    // caller can override any of them, such as one channel or the fader at -6.
    if (vary) vary(in);
    view->setInputs(std::move(in));
    view->setFixedSize(210, int(rowHeight));
    if (!dark) view->setPalette(lightPalette());
    return view;
}

// These headers are drawn from inputs alone, with no engine behind them, so they look the same
// with or without the corpus.
std::unique_ptr<QWidget> headers(bool dark) {
    RenderCanvas canvas;
    canvas.add("57 points: the name and the mute and solo control",
               header(57, "Dialogue A", {"Dialogue", 0x4F8DF5}, dark));
    canvas.add("68 points: the category line, stereo, soloed",
               header(68, "Music L", {"Music", 0xB36BE8}, dark, [](TrackHeader::Inputs& in) {
                   in.channelCount = 2;
                   in.isSoloed = true;
               }));
    canvas.add("76 points: the fader row, muted and selected",
               header(76, "Effects", {"Effects", 0xF2A33A}, dark, [](TrackHeader::Inputs& in) {
                   in.isMuted = true;
                   in.isSelected = true;
               }));
    canvas.add("98 points: a reorder drop target at -∞",
               header(98, "Ambience", {"Ambience", 0x3FBF8F}, dark, [](TrackHeader::Inputs& in) {
                   in.isDropTarget = true;
                   in.faderDB = -60;
               }));
    return canvas.take();
}

using B = WaveformRenderingBackend;

// Each entry has a name, a function that builds the sheet and, where needed, one that works on the
// built sheet. The editor states need that last step to settle or to hold a drag; the plain
// headers go without. holdClipDrag is called while the table is being built and leaves its
// returned function here, whereas the others are named directly.
const RenderStateGroup states{
    {"multitrack-shape-dark",
     [] {
         return editorSheet(
             "Cards drawing their own waveforms, a selected clip, a selected lane, a dim range",
             B::shapeLayers, true, selectFirstClip);
     },
     settleEditor},
    {"multitrack-overlay-dark",
     [] { return editorSheet("Cards over the waveform overlay", B::metal, true, selectFirstClip); },
     settleEditor},
    {"multitrack-shape-light",
     [] { return editorSheet("Light appearance", B::shapeLayers, false, selectFirstClip); }, settleEditor},
    {"multitrack-overlay-light", [] { return editorSheet("Light, over the overlay", B::metal, false); },
     settleEditor},
    {"multitrack-drag-fits-dark",
     [] { return editorSheet("A clip dragged over a lane where it fits", B::shapeLayers, true); },
     holdClipDrag(1)},
    {"multitrack-drag-refused-dark",
     [] { return editorSheet("A clip dragged over a lane where it overlaps", B::metal, true); },
     holdClipDrag(2)},
    {"multitrack-trim-dark",
     [] {
         return editorSheet("The trailing edge trimmed, handles shown", B::shapeLayers, true,
                            selectFirstClip);
     },
     holdTrim},
    {"multitrack-reorder-dark",
     [] { return editorSheet("A header dragged 1.6 rows down onto its drop target", B::shapeLayers, true); },
     holdReorder},
    {"multitrack-headers-dark", [] { return headers(true); }},
    {"multitrack-headers-light", [] { return headers(false); }},
};

} // namespace
} // namespace kadro
