/*
 * Exercises the multi-track timeline as one assembled view: its geometry, what makes it rebuild
 * content, and which waveform renderer it picks. A test fills the engine with addClips, sets
 * options and then calls makeView; later changes go through setOptions or the shared engine, with
 * settleAll before results that arrive later are read. The bridge is a value describing the
 * timeline, and the layout is the widget tree it updates. Content signatures and hosting counters
 * link the two: an unchanged signature must leave the counters still.
 */
#include "MultiTrackViewFixtures.h"

#include "KadroShared/Testing/LogCapture.h"
#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include <QLabel>

namespace norvi::editor::viewtests {
namespace {

using MultiTrackEditor = MultiTrackViewTest;

TEST_F(MultiTrackEditor, GeometryFollowsTheEngineAndTheVerticalZoom) {
    addClips({{0, 9.0}, {2, 1.0}, {1, 1.5}, {0, 2}, {3, 2}});
    double zoom = 2.0;
    options.cardHeight = 68;
    makeView(ValueBinding<double>::over(zoom));
    const MultiTrackTimelineView& bridge = view->bridge();
    // Clips are start and length, so the ends are 9, 3, 2.5, 2 and 5, and the latest sets the
    // duration. The width below comes to 100 per second.
    EXPECT_DOUBLE_EQ(bridge.duration, 9.0) << "the first lane's clip ends last";
    EXPECT_DOUBLE_EQ(bridge.contentWidth, 900);
    // The vertical zoom multiplies the card height, 68 * 2 = 136, and both panes must agree on it
    // or the headers drift from their lanes. Five lanes give 5 * 136 = 680.
    EXPECT_DOUBLE_EQ(bridge.lanes.cardHeight, 136);
    EXPECT_DOUBLE_EQ(bridge.gutter.cardHeight, 136);
    EXPECT_DOUBLE_EQ(bridge.lanesHeight, 680);
    EXPECT_DOUBLE_EQ(layout().lanesHeight(), 680);
    EXPECT_EQ(gutter().headerView(shared->tracks()[0].id)->height(), 136);
}

TEST_F(MultiTrackEditor, AnEmptyEngineStillLaysOutItsPanes) {
    makeView();
    EXPECT_DOUBLE_EQ(view->bridge().duration, 0);
    EXPECT_DOUBLE_EQ(view->bridge().contentWidth, 0);
    EXPECT_DOUBLE_EQ(view->bridge().lanesHeight, 0);
    EXPECT_EQ(lanes().cardCount(), 0u);
    EXPECT_TRUE(view->divider().isVisible());
}

TEST_F(MultiTrackEditor, TheDividerClampsAndFollowsThePointerFromItsStart) {
    addClips({{0, 2}});
    options.gutterWidth = 100;
    makeView();
    EXPECT_DOUBLE_EQ(view->trackPanelWidth(), 160) << "a gutter width of 100 lays out at 160";
    EXPECT_EQ(view->divider().geometry(), QRect(156, 0, 8, 424)) << "centred on the boundary";
    // The points are local to the divider, so this moves it by -1000, far past the minimum. The
    // start width must be gone after the release, or the next drag could measure from a stale one.
    drag(view->divider(), QPoint(4, 100), QPoint(-996, 100));
    EXPECT_DOUBLE_EQ(view->trackPanelWidth(), 160);
    EXPECT_FALSE(view->resizeStartWidth().has_value());
    drag(view->divider(), QPoint(4, 100), QPoint(64, 100));
    EXPECT_DOUBLE_EQ(view->trackPanelWidth(), 220) << "the drag measures from the width it began at";
    settleAll();
    EXPECT_DOUBLE_EQ(layout().bodyScroll().geometry().x(), 220);
    EXPECT_EQ(view->divider().geometry().x(), 216);
}

TEST_F(MultiTrackEditor, AnExternalWidthIsClampedWhenReadNotWritten) {
    addClips({{0, 2}});
    double width = 500;
    makeView(std::nullopt, ValueBinding<double>::over(width));
    // 500 reads as the maximum of 400, while the caller's variable keeps its value until a drag
    // writes to it.
    EXPECT_DOUBLE_EQ(view->trackPanelWidth(), 400);
    EXPECT_DOUBLE_EQ(width, 500);
    // The pointer moves by -50 from the clamped 400, giving 350. Starting from the stored 500
    // would give 450, which clamps back to 400 and makes the divider seem stuck.
    drag(view->divider(), QPoint(4, 100), QPoint(-46, 100));
    EXPECT_DOUBLE_EQ(width, 350);
}

TEST_F(MultiTrackEditor, TheFirstUpdateHostsAllAndAColourOnlyUpdateNothing) {
    addClips({{0, 2}, {1, 2}});
    makeView();
    EXPECT_EQ(lanes().hostings(), 1);
    EXPECT_EQ(gutter().hostings(), 1);
    EXPECT_TRUE(layout().lastLanesSignature && layout().lastGutterSignature);
    EXPECT_EQ(layout().timelineZoom().zoomRequestsRun(), 0) << "ticks of 0 ask for no zoom";

    // A copy of the bridge with one colour changed is applied straight to the layout. The colour
    // must reach the playhead without a new hosting of either pane.
    MultiTrackTimelineView recoloured = view->bridge();
    recoloured.playheadColor = QColor(Qt::red);
    recoloured.update(layout());
    EXPECT_EQ(lanes().hostings(), 1);
    EXPECT_EQ(gutter().hostings(), 1);
    EXPECT_EQ(layout().playhead().color(), QColor(Qt::red));

    shared->seek(1.0); // transport only
    settleAll();
    EXPECT_EQ(lanes().hostings(), 1);
    shared->selectTrack(shared->tracks()[1].id);
    settleAll();
    EXPECT_EQ(lanes().hostings(), 2) << "a lane selection shows in both panes";
    EXPECT_EQ(gutter().hostings(), 2);
}

TEST_F(MultiTrackEditor, TrailingRowsHostOnANewSignatureOnly) {
    addClips({{0, 2}});
    int made = 0;
    // The comma operator counts the call before the label is returned, so made is the number of
    // views built, one per pane.
    options.trailingLanes = TrailingLanes{2, 7, [&] { return ++made, new QLabel("gutter"); },
                                          [&] { return ++made, new QLabel("body"); }};
    makeView();
    EXPECT_EQ(made, 2);
    EXPECT_DOUBLE_EQ(layout().trailingBodyHost().frame().height(), 160);
    view->setOptions(options); // new views, same signature
    EXPECT_EQ(made, 2);
    auto removed = options;
    removed.trailingLanes.reset();
    view->setOptions(removed);
    settleAll();
    EXPECT_FALSE(layout().lastTrailingSignature);
    EXPECT_FALSE(layout().trailingBodyHost().isVisibleTo(&layout()));
    // These options equal the first ones, so a signature left over from before the removal would
    // match and the rows would stay missing. The count is read without settling, so the rebuild
    // happens inside setOptions.
    view->setOptions(options);
    EXPECT_EQ(made, 4) << "the stored signature was cleared";
}

TEST_F(MultiTrackEditor, TwoTicksInOneTurnZoomOnce) {
    addClips({{0, 20}});
    makeView();
    options.zoomToFitTick = 1;
    view->setOptions(options);
    options.zoomToFitTick = 2;
    view->setOptions(options);
    settleAll();
    EXPECT_EQ(layout().timelineZoom().zoomRequestsRun(), 1);
    view->setOptions(options);
    settleAll();
    EXPECT_EQ(layout().timelineZoom().zoomRequestsRun(), 1) << "the same tick again asks nothing";
    options.zoomToSelectionTick = 5;
    view->setOptions(options);
    settleAll();
    EXPECT_EQ(layout().timelineZoom().zoomRequestsRun(), 2);
}

TEST_F(MultiTrackEditor, TheBackendIsResolvedOnceFromTheEnvironment) {
    struct Case {
        WaveformRenderingBackend requested;
        std::map<std::string, std::string> environment;
        waveform_backend::Resolved expected;
        const char* env;
    };
    using B = WaveformRenderingBackend;
    using R = waveform_backend::Resolved;
    // The variable outranks the request and is matched without regard to case. An unknown value
    // such as gpu, or an environment without the variable, falls back to the request, where
    // automatic means metal.
    const std::vector<Case> cases{
        {B::metal, {{"NORVIEDITOR_WAVEFORM_BACKEND", "SHAPE"}}, R::shapeLayers, "SHAPE"},
        {B::shapeLayers, {{"NORVIEDITOR_WAVEFORM_BACKEND", "MeTaL"}}, R::metal, "MeTaL"},
        {B::shapeLayers, {{"NORVIEDITOR_WAVEFORM_BACKEND", "gpu"}}, R::shapeLayers, "gpu"},
        {B::automatic, {}, R::metal, "unset"},
        {B::shapeLayers, {{"HOME", "/"}}, R::shapeLayers, "unset"},
    };
    addClips({{0, 2}});
    for (const Case& c : cases) {
        kadro::testing::LogCapture log;
        MultiTrackTimelineView bridge;
        bridge.waveformBackend = c.requested;
        auto made = bridge.makeView(runtime(), c.environment);
        EXPECT_EQ(made->resolvedWaveformBackend(), c.expected) << c.env;
        EXPECT_EQ(made->waveformOverlay().isVisibleTo(made.get()), c.expected == R::metal) << c.env;
        const auto lines = log.messages("waveform backend resolved", "waveform-backend");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("env: ") + c.env), std::string::npos) << lines[0];
    }
}

TEST_F(MultiTrackEditor, UnderTheOverlayCardsLeaveFillAndWaveformToIt) {
    const auto clips = addClips({{0, 2}, {1, 2}});
    options.waveformBackend = WaveformRenderingBackend::metal;
    makeView();
    ASSERT_EQ(layout().resolvedWaveformBackend(), waveform_backend::Resolved::metal);
    EXPECT_EQ(layout().waveformOverlay().snapshots().size(), 2u);
    // The overlay holds one snapshot per clip, so a card with its own waveform view would draw the
    // same thing twice.
    EXPECT_EQ(card(clips[0]).waveformView(), nullptr);
    // Kept for comparison: selecting a track must not change the clip signature, while moving a
    // clip from 0 to 3 must, or the overlay could keep the old position.
    const auto signature = layout().lastClipsSignature;
    shared->selectTrack(shared->tracks()[0].id);
    settleAll();
    EXPECT_EQ(layout().lastClipsSignature, signature) << "no clip changed";
    shared->moveClip(shared->tracks()[0].id, clips[0], 3.0);
    settleAll();
    EXPECT_NE(layout().lastClipsSignature, signature);
}

TEST_F(MultiTrackEditor, WhatChangesTheSignatures) {
    const auto clips = addClips({{0, 2}, {3, 2}});
    makeView();
    MultiTrackLanesContent lanes = view->bridge().lanes;
    MultiTrackGutterContent gutter = view->bridge().gutter;
    const auto lanesBase = lanes.contentSignature(), gutterBase = gutter.contentSignature();
    // Applies a change to fresh copies, so cases do not build up, and reports whether the lanes
    // and then the gutter signature differ from the base.
    const auto changed = [&](auto change) {
        MultiTrackLanesContent l = lanes;
        MultiTrackGutterContent g = gutter;
        change(l, g);
        return std::pair(l.contentSignature() != lanesBase, g.contentSignature() != gutterBase);
    };
    using L = MultiTrackLanesContent;
    using G = MultiTrackGutterContent;
    EXPECT_EQ(
        changed([](L& l, G& g) { l.tracks[0].clips[0].startTime += 1, g.tracks[0].clips[0].startTime += 1; }),
        std::pair(true, false));
    EXPECT_EQ(changed([](L& l, G& g) { l.tracks[0].sourceName = g.tracks[0].sourceName = "x"; }),
              std::pair(false, false));
    EXPECT_EQ(changed([](L& l, G& g) { l.tracks[0].clips[0].name = g.tracks[0].clips[0].name = "x"; }),
              std::pair(false, false));
    EXPECT_EQ(changed([](L& l, G& g) { l.cardHeight = g.cardHeight = 90; }), std::pair(true, true));
    // The two zeros compare equal but differ in their bits, so hashing raw bytes would cause a
    // needless rebuild.
    G negativeZero = gutter, zero = gutter;
    negativeZero.cardHeight = -0.0;
    zero.cardHeight = 0.0;
    EXPECT_EQ(negativeZero.contentSignature(), zero.contentSignature());
    EXPECT_EQ(changed([](L& l, G&) { l.laneDimRanges[l.tracks[1].id] = {{1, 2}}; }), std::pair(true, false));
    EXPECT_EQ(changed([](L&, G& g) { g.onAddTrack = [] {}; }), std::pair(false, false));
    EXPECT_EQ(changed([](L&, G& g) { g.faderDB[g.tracks[0].id] = -3; }), std::pair(false, true));
    // The gutter ignores where clips are, but not whether a lane has any.
    EXPECT_EQ(changed([](L&, G& g) { g.tracks[1].clips.clear(); }), std::pair(false, true))
        << "a lane without clips shows no channel count";
    EXPECT_EQ(changed([](L& l, G&) { l.engine.reset(), l.rowWindow = nullptr; }), std::pair(false, false));
    (void)clips;
}

} // namespace
} // namespace norvi::editor::viewtests
