// The visualiser screen as widgets over the bridge's real objects: the header (source, toggle, status),
// the transport bar and timecode, the dot sliders' arithmetic, the status pill and its stop dialog, the
// gated Next, the original toggle's looks, the track list toolbar, the rebuilding placeholder and what a
// scroll of the lanes repaints.
#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Components/Steps/StepBar.h"
#include "Kadro2PanelUI/Components/Steps/StepBlocksView.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelHost.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/TimelineInteractionLayer.h"
#include "Kadro2PanelUI/Views/Visualizer/Status/AnalysisBackgroundStatus.h"
#include "Kadro2PanelUI/Views/Visualizer/Status/AnalysisGatedNext.h"
#include "Kadro2PanelUI/Views/Visualizer/Status/OriginalToggleButton.h"
#include "Kadro2PanelUI/Views/Visualizer/Status/RebuildingPlaceholder.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackListToolbar.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/DotSlider.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/TimecodeReadout.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/TransportControls.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/ZoomSliders.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerLook.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerView.h"
#include "Kadro2PanelUI/tests/VisualizerScreenFixtures.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Track/TrackHeaderView.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace kadro {
namespace {

using namespace kadro::testing;
using SliderRange = DotSlider::Range;

// Nothing calls show() first, so the view opens with no project loaded. Every button goes off, but
// the colours differ: 1, 3 and 5 dim to the tertiary label while 0 keeps the ordinary label
// colour. The back button is absent because no onPrevious was given; makeView() fills in only
// onNext, so Next exists and is merely disabled.
TEST_F(ScreenViewTest, WithoutAProjectTheBarIsOffAndTheReadoutCountsFromZero) {
    auto& v = makeView();
    auto& bar = v.transportControls();
    for (int i = 0; i < TransportControls::toolCount; ++i) EXPECT_FALSE(bar.toolButton(i).isEnabled());
    for (int i = 0; i < TransportControls::transportCount; ++i) EXPECT_FALSE(bar.transportButton(i).isEnabled()) << i;
    EXPECT_EQ(bar.transportButton(3).item().symbol, "play.fill");
    EXPECT_EQ(bar.transportButton(3).symbolColour(), visualizer_look::tertiaryLabel());
    EXPECT_EQ(bar.transportButton(1).symbolColour(), visualizer_look::tertiaryLabel());
    EXPECT_EQ(bar.transportButton(5).symbolColour(), visualizer_look::tertiaryLabel());
    EXPECT_EQ(bar.transportButton(0).symbolColour(), PanelColors::label(bar.transportButton(0)));
    EXPECT_EQ(v.timecode().text(), "00:00:00:00");
    EXPECT_EQ(v.sourceButton().text(), "Source: ");
    EXPECT_FALSE(v.sourceButton().isEnabled());
    EXPECT_FALSE(v.originalToggle()->isVisible());
    EXPECT_FALSE(v.analysisStatus());
    EXPECT_FALSE(v.nextButton().isEnabled());
    EXPECT_FALSE(v.backButton());
    EXPECT_EQ(v.bottomBar().steps()->blocks().current, 1);
    EXPECT_EQ(v.bottomBar().steps()->blocks().total, 2);
}

// Tool 0 is the selector and tool 1 the grabber. Clicking the lit tool must leave it lit, since
// one tool is in force at any time; a plain checkable button would switch itself off here.
TEST_F(ScreenViewTest, ToolsLightOneAtATimeAndTheLoopLatches) {
    show(lanesProject(2));
    auto& v = makeView();
    auto& bar = v.transportControls();
    EXPECT_TRUE(bar.toolButton(0).item().isOn);
    EXPECT_FALSE(bar.toolButton(1).item().isOn);
    QTest::mouseClick(&bar.toolButton(0), Qt::LeftButton); // the lit one: nothing changes
    pump();
    EXPECT_EQ(interaction->tool(), TimelineInteraction::Tool::selector);
    QTest::mouseClick(&bar.toolButton(1), Qt::LeftButton);
    pump();
    EXPECT_EQ(interaction->tool(), TimelineInteraction::Tool::grabber);
    EXPECT_TRUE(bar.toolButton(1).item().isOn);
    EXPECT_FALSE(bar.toolButton(0).item().isOn);
    EXPECT_TRUE(bar.toolButton(1).isChecked());

    // Button 6 is the loop. Unlike the tools it stands alone, and once latched it shows the accent
    // colour and a full ring without the pointer over it.
    QTest::mouseClick(&bar.transportButton(6), Qt::LeftButton);
    pump();
    EXPECT_TRUE(transport->isLooping());
    EXPECT_EQ(bar.transportButton(6).symbolColour(), PanelColors::accent());
    EXPECT_EQ(bar.transportButton(6).ringOpacity(), 1);
    EXPECT_EQ(bar.transportButton(2).targetRingOpacity(), 0);
    // The enter event is sent straight to the button, so the result doesn't depend on where the
    // real pointer is. The check reads the ring's target rather than its drawn opacity, which may
    // not have arrived there yet.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&bar.transportButton(2), &enter);
    EXPECT_EQ(bar.transportButton(2).targetRingOpacity(), 1);
}

// Button 2 goes back ten seconds and button 4 forward ten. From 4 s the step back would reach -6
// and stops at 0; from three seconds before the end the step forward would overshoot by seven and
// stops at the end.
TEST_F(ScreenViewTest, TenSecondStepsClampToTheTimeline) {
    auto project = lanesProject(6); // clips up to 6 s
    show(project);
    auto& v = makeView();
    auto& bar = v.transportControls();
    const double end = bridgeEngine->timelineDuration();
    // Guards the later seek to end - 3, which would be negative on a shorter timeline.
    ASSERT_GT(end, 3);
    transport->seek(4);
    settle();
    QTest::mouseClick(&bar.transportButton(2), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(bridgeEngine->currentTime(), 0);
    transport->seek(end - 3);
    settle();
    QTest::mouseClick(&bar.transportButton(4), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(bridgeEngine->currentTime(), end);
}

// The only lane holds clips at 0-4 s and 10-14 s. Button 1 goes to the previous clip start and
// button 5 to the next. The playhead's distance into the current clip decides whether "previous"
// means that clip's own start or the clip before.
TEST_F(ScreenViewTest, PreviousAndNextUseTheFirstLaneAndTheOneSecondThreshold) {
    ProjectSketch sketch;
    const auto file = tone("nav.wav", 4);
    const auto track = sketch.track("DX", ClipCategory::speech);
    playing(sketch, track, file, 0, 48000 * 4);
    playing(sketch, track, file, 48000 * 10, 48000 * 4);
    show(sketch.project);
    auto& v = makeView();
    auto& bar = v.transportControls();
    // Pumps after the seek because the buttons' enabled state follows the playhead through queued
    // refreshes, and a disabled button would ignore the click that comes next.
    auto at = [&](double seconds) {
        transport->seek(seconds);
        pump();
    };
    at(10.5);
    EXPECT_TRUE(bar.transportButton(1).isEnabled());
    QTest::mouseClick(&bar.transportButton(1), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(bridgeEngine->currentTime(), 0); // half a second in: the clip before
    at(12);
    QTest::mouseClick(&bar.transportButton(1), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(bridgeEngine->currentTime(), 10); // two seconds in: its own start
    // The click has left the playhead at 10 s, the last clip start. The settle above moved the
    // engine; this pump is what lets the bar catch up before its button is read.
    pump();
    EXPECT_FALSE(bar.transportButton(5).isEnabled()); // no clip after the last start
    at(1);
    QTest::mouseClick(&bar.transportButton(5), Qt::LeftButton);
    settle();
    EXPECT_DOUBLE_EQ(bridgeEngine->currentTime(), 10);
}

// One button serves both actions, so its symbol and its help text have to change together.
TEST_F(ScreenViewTest, PlayShowsPauseWhilePlaying) {
    show(lanesProject(1));
    auto& v = makeView();
    auto& play = v.transportControls().transportButton(3);
    QTest::mouseClick(&play, Qt::LeftButton);
    // Playback doesn't begin within the click itself, so the test drives the executor until the
    // transport reports it, and only then pumps the new state into the button.
    drive([&] { return transport->isPlaying(); });
    pump();
    EXPECT_EQ(play.item().symbol, "pause.fill");
    EXPECT_EQ(play.item().help, "Pause (␣)");
    QTest::mouseClick(&play, Qt::LeftButton);
    drive([&] { return !transport->isPlaying(); });
    pump();
    EXPECT_EQ(play.item().symbol, "play.fill");
    EXPECT_EQ(play.item().help, "Play (␣)");
}

// The knob's centre stays 7 in from either end, so a slider 100 wide has 86 usable: x = 50 is 43
// along, hence 0.5. A range with equal ends must give fraction 0 and its lower value instead of
// dividing by zero.
TEST(DotSliderTest, KnobPlaceValueAndSteps) {
    const SliderRange unit{0, 1}, flat{2, 2}, vertical{0.5, 3.0};
    EXPECT_EQ(DotSlider::fraction(5, flat), 0);
    EXPECT_EQ(DotSlider::knobCentre(0, 100), 7);
    EXPECT_EQ(DotSlider::accessibilityValue(2, flat), "0 percent");
    EXPECT_EQ(DotSlider::value(60, 100, flat), 2);
    EXPECT_EQ(DotSlider::value(-30, 100, unit), 0); // past either end
    EXPECT_EQ(DotSlider::value(500, 100, unit), 1);
    EXPECT_DOUBLE_EQ(DotSlider::value(7 + 43, 100, unit), 0.5); // a click jumps to the pointer
    EXPECT_EQ(DotSlider::knobCentre(1, 10), 1 + 7);              // narrower than 15: usable width 1
    EXPECT_EQ(DotSlider::fraction(9, unit), 1);                  // outside: drawn at the end
    // One step on this range is 0.125, a twentieth of its 2.5 span. 2.9 would become 3.025 and is
    // held at 3.0, while 1.0 goes down to 0.875. The spoken percentage is the place within the
    // range, not the value: (1.75 - 0.5) / 2.5 is 50 percent.
    EXPECT_DOUBLE_EQ(DotSlider::incremented(2.9, vertical), 3.0);
    EXPECT_DOUBLE_EQ(DotSlider::decremented(1.0, vertical), 0.875);
    EXPECT_EQ(DotSlider::accessibilityValue(1.75, vertical), "50 percent");

    // The horizontal slider works on logarithms, so its middle is the geometric mean of the
    // limits. Width 114 leaves 100 usable and x = 57 is halfway: the square root of 0.48 * 2400 is
    // about 33.94.
    const auto zoom = VisualizerModel::zoomRange(48000);
    const SliderRange log{std::log(zoom.lower), std::log(zoom.upper)};
    EXPECT_NEAR(std::exp(DotSlider::value(7 + 50, 114, log)), 33.94, 0.01);
    // A zoom above the range is brought down to its upper limit of 2400 before the logarithm is
    // taken, so the knob never gets a value past its end.
    EXPECT_DOUBLE_EQ(ZoomSliders::logZoom(5000, zoom), std::log(2400));
}

// Both clicks land in the outer 7 points, beyond the knob's travel, so they give the exact ends of
// each range. The horizontal value returns from its logarithm through exp(), so it is compared
// with a tolerance for rounding.
TEST_F(ScreenViewTest, ZoomSlidersWriteTheModel) {
    show(lanesProject(2));
    auto& v = makeView();
    auto& vertical = v.zoomSliders().vertical();
    QTest::mouseClick(&vertical, Qt::LeftButton, {}, QPoint(vertical.width() - 1, 9));
    EXPECT_EQ(v.model().verticalZoom(), 3.0);
    auto& horizontal = v.zoomSliders().horizontal();
    QTest::mouseClick(&horizontal, Qt::LeftButton, {}, QPoint(0, 9));
    EXPECT_DOUBLE_EQ(v.model().pointsPerSecond(), 0.48);
}

TEST_F(ScreenViewTest, TheStatusPillKeepsTheWidestTextAndAsksBeforeStopping) {
    show(lanesProject(1));
    // The run is held in classifying, the phase in which the pill shows and Next stays off. Each
    // runAnalysis() call uses a reel name of its own, so the three held runs here don't disturb
    // each other.
    auto starting = runAnalysis({ClassificationProgress::recognizingNames()}, true);
    ASSERT_EQ(starting->backgroundStatus(), "Starting...");
    int stops = 0;
    VisualizerView::Callbacks callbacks;
    callbacks.onStopAnalysis = [&] { ++stops; };
    auto& v = makeView(starting, callbacks);
    ASSERT_TRUE(v.analysisStatus());
    EXPECT_EQ(v.analysisStatus()->toolTip(), "Starting...");
    EXPECT_TRUE(v.sourceButton().isEnabled());
    EXPECT_FALSE(v.nextButton().isEnabled());

    // The pill reserves room for the widest count, so 3/40 is as wide as 40/40 and doesn't jump as
    // the number grows. Only the stop button separates the two hints: 8 + 16 = 24 points, absent
    // from the second pill because its callback is null.
    AnalysisBackgroundStatus three(runAnalysis({ClassificationProgress::classifyingClips(3, 40)}, true), [&] { ++stops; });
    AnalysisBackgroundStatus forty(runAnalysis({ClassificationProgress::classifyingClips(40, 40)}, true), nullptr);
    EXPECT_EQ(three.statusText(), "Analyzing 3/40");
    EXPECT_EQ(three.toolTip(), "Analyzing 3/40");
    EXPECT_EQ(three.sizeHint().width(), forty.sizeHint().width() + 8 + 16); // the stop button aside
    EXPECT_FALSE(forty.stopButton());
    // The pill has two forms: at its minimum size it gives up the full one, and at its size hint
    // it has room for it.
    three.resize(three.minimumSizeHint());
    EXPECT_FALSE(three.isFull());
    three.resize(three.sizeHint());
    EXPECT_TRUE(three.isFull());

    // The stop button only opens the dialog; the callback waits for the answer. Both answers are
    // tried in turn on the same pill, so declining once must leave it able to ask again.
    QTest::mouseClick(v.analysisStatus()->stopButton(), Qt::LeftButton);
    pump();
    ASSERT_TRUE(v.analysisStatus()->dialog()->overlay());
    press(*v.analysisStatus(), "Keep analyzing");
    pump();
    // press() clicks nothing when no label matches, so this also shows that the "Keep analyzing"
    // button was found and closed the dialog.
    EXPECT_FALSE(v.analysisStatus()->confirmsStop().isPresented());
    EXPECT_EQ(stops, 0);
    QTest::mouseClick(v.analysisStatus()->stopButton(), Qt::LeftButton);
    pump();
    press(*v.analysisStatus(), "Stop");
    pump();
    EXPECT_EQ(stops, 1);
}

TEST_F(ScreenViewTest, NextWaitsForAFinishedAnalysisAndAProject) {
    // Next needs both a finished analysis and a project, so each condition is refused here without
    // the other.
    auto finished = runAnalysis({ClassificationProgress::classifyingClips(1, 1)}, false);
    ASSERT_EQ(finished->phase().kind, AnalysisPhase::Kind::finished);
    EXPECT_FALSE(AnalysisGatedNext::isEnabled(*finished, false));
    EXPECT_TRUE(AnalysisGatedNext::isEnabled(*finished, true));
    // The file is never registered with the scripted daemon, so reading it fails and the analysis
    // ends as failed.
    auto failed = runAnalysis({}, false, false);
    ASSERT_EQ(failed->phase().kind, AnalysisPhase::Kind::failed);
    EXPECT_FALSE(AnalysisGatedNext::isEnabled(*failed, true));

    // The analysis works over a project manager of its own, so finishing it puts no project in the
    // one the view reads. This call supplies it.
    show(lanesProject(1));
    auto& v = makeView(finished);
    EXPECT_FALSE(v.analysisStatus()->isVisible()); // not classifying: no pill
    EXPECT_TRUE(v.nextButton().isEnabled());
    QTest::mouseClick(&v.nextButton(), Qt::LeftButton);
    EXPECT_EQ(nexts, 1);
}

// The flag says whether the original session is showing, and the tooltip names what a click would
// switch to. With the classified session shown the button is hot at rest; with the original shown
// it is hot only under the pointer.
TEST(OriginalToggleTest, LooksAndTooltipsFollowTheShownSession) {
    int toggles = 0;
    OriginalToggleButton classified(false, [&] { ++toggles; });
    EXPECT_TRUE(classified.isHot());
    EXPECT_EQ(classified.toolTip(), "Show original session (Shift+Ctrl+G)");
    EXPECT_EQ(classified.accessibleName(), "Show original session");
    OriginalToggleButton original(true, [&] { ++toggles; });
    EXPECT_FALSE(original.isHot());
    EXPECT_EQ(original.toolTip(), "Show AI analysis (Shift+Ctrl+G)");
    original.setHovered(true);
    EXPECT_TRUE(original.isHot());
    QTest::mouseClick(&original, Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
}

TEST_F(ScreenViewTest, TheToolbarLightsSoloAndMuteAndClearsThem) {
    show(lanesProject(2));
    int markerToggles = 0;
    TrackListToolbar toolbar(bridgeEngine, [] {}, false, [&] { ++markerToggles; });
    EXPECT_FALSE(toolbar.addButton().isVisible());
    // The hidden button keeps its place in the layout, so the other buttons don't shift.
    EXPECT_TRUE(toolbar.addButton().sizePolicy().retainSizeWhenHidden());
    EXPECT_FALSE(toolbar.soloButton().item().isOn);
    EXPECT_EQ(toolbar.soloButton().textColour(), PanelColors::white(0.54));
    // Solo and mute go on different lanes, so each light has to follow its own state across all
    // lanes. The toolbar refreshes through Qt's queue, hence the processEvents() before the
    // checks.
    bridgeEngine->toggleSolo(laneIDs()[0]);
    bridgeEngine->toggleMute(laneIDs()[1]);
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolbar.soloButton().item().isOn);
    EXPECT_EQ(toolbar.soloButton().textColour(), PanelColors::kadroARGB(0xFFFFD60A));
    EXPECT_EQ(toolbar.muteButton().textColour(), PanelColors::kadroARGB(0xFFFF453A));
    toolbar.resize(210, 40);
    toolbar.show();
    QTest::mouseClick(&toolbar.soloButton(), Qt::LeftButton);
    QTest::mouseClick(&toolbar.muteButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bridgeEngine->hasAnySolo());
    EXPECT_FALSE(bridgeEngine->hasAnyMute());
    EXPECT_FALSE(toolbar.soloButton().item().isOn);
    QTest::mouseClick(&toolbar.markersButton(), Qt::LeftButton);
    EXPECT_EQ(markerToggles, 1);

    // Without a marker callback the button is disabled, yet it still lights to show the state it
    // was given.
    TrackListToolbar bare(bridgeEngine, nullptr, true, nullptr);
    EXPECT_FALSE(bare.markersButton().isEnabled());
    EXPECT_TRUE(bare.markersButton().item().isOn);
}

TEST_F(ScreenViewTest, TheMarkerSwitchAndTheAddActionGoThroughTheScreen) {
    show(lanesProject(2));
    VisualizerView::Callbacks callbacks;
    // The view gets a bare pointer; the fixture owns the actions and TearDown() destroys the view
    // before them.
    callbacks.trackActions = trackActions.get();
    callbacks.makeTrackSheetsHost = [](QWidget& screen, TrackActions&) { return new QWidget(&screen); };
    callbacks.onPrevious = [] {};
    auto& v = makeView(nullptr, callbacks);
    EXPECT_TRUE(v.backButton());
    EXPECT_EQ(v.toolbar().width(), 210);
    QTest::mouseClick(&v.toolbar().markersButton(), Qt::LeftButton);
    pump();
    EXPECT_TRUE(interaction->showsMarkers());
    EXPECT_TRUE(v.toolbar().markersButton().item().isOn);
    v.toolbar().addButton().click(); // laid out but hidden: only a click from code reaches it
    ASSERT_TRUE(trackActions->newTrack());
    EXPECT_EQ(trackActions->newTrack()->channelCount, 2);
    EXPECT_TRUE(trackActions->newTrack()->clipIDs.empty());
    ASSERT_TRUE(v.sheetsHost());
    // Qt gives a new child widget a size of its own, so 0 by 0 means the screen set it: the host
    // takes up no room.
    EXPECT_EQ(v.sheetsHost()->size(), QSize(0, 0));
    EXPECT_EQ(v.sourceButton().text(), "Source: Reel 1");
}

TEST_F(ScreenViewTest, TheFitSizesTheTimelineAndTheHeaderFollowsTheDisplayedProject) {
    show(lanesProject(4));
    auto& v = makeView();
    const QSize area = v.timelineArea().size();
    EXPECT_NEAR(v.model().pointsPerSecond(), std::max(area.width() - 250, 1) / 60.0, 1e-9);
    EXPECT_NEAR(v.model().verticalZoom(), std::clamp((area.height() - 40.0) / 4 / 68, 0.5, 3.0), 1e-9);
    EXPECT_DOUBLE_EQ(v.timeline().verticalZoom(), v.model().verticalZoom());
    EXPECT_FALSE(v.placeholder().isVisible());
    EXPECT_TRUE(v.timeline().isVisible());
}

// The inspector's host has a fixed width and no layout: it still lies against the area's trailing edge.
TEST_F(ScreenViewTest, TheClipInspectorLiesAgainstTheTrailingEdgeOfTheTimelineArea) {
    show(lanesProject(2));
    // The host takes a shared pointer but the fixture owns the interaction through a unique one.
    // The empty deleter prevents a second delete; the host must therefore go before the
    // interaction, which TearDown() ensures by resetting the view first.
    const std::shared_ptr<TimelineInteraction> shared(interaction.get(), [](TimelineInteraction*) {});
    VisualizerView::Callbacks callbacks;
    callbacks.makeClipPanelHost = [&](QWidget& area) -> QWidget* {
        return new ClipPanelHost({shared, &manager, adapter.get(), transport.get(), settings, true, std::nullopt, {}},
                                 &area);
    };
    auto& v = makeView(nullptr, callbacks);
    auto* host = dynamic_cast<ClipPanelHost*>(v.clipPanelHost());
    ASSERT_NE(host, nullptr);
    const QRect area = v.timelineArea().rect();
    EXPECT_EQ(host->geometry(), QRect(area.width() - ClipPanelHost::panelWidth, 0, ClipPanelHost::panelWidth,
                                      area.height()));

    // Opening the panel from a double-clicked clip must not push the host outside the area.
    interaction->doubleClick(bridgeEngine->tracks().at(0).clips.at(0));
    pump();
    EXPECT_TRUE(host->isShowingPanel());
    EXPECT_TRUE(area.contains(host->geometry()));
}

// Counts the paints of the track list's rows.
class HeaderPaintCount final : public QObject {
public:
    int paints = 0;

protected:
    // Returning false lets every event continue to its widget. Returning true would swallow the
    // paints, leaving the rows undrawn.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && dynamic_cast<norvi::editor::TrackHeaderView*>(watched)) ++paints;
        return false;
    }
};

// The overlays repaint what moved with the lanes, not the track list beside them; the window then shows
// what a paint from scratch shows.
TEST_F(ScreenViewTest, AScrollAlongTheLanesRepaintsNoTrackHeaderAndLeavesNoStalePixels) {
    Project project = lanesProject(30); // more rows than fit
    // Markers stand every two seconds, the last at 58 s, so each scroll position below has some in
    // sight. Every fifth one, starting with the first, is a boundary marker.
    for (int m = 0; m < 30; ++m)
        project.markers.push_back({"Marker " + std::to_string(m), std::int64_t(m) * 48000 * 2,
                                   Marker::Kind{m % 5 ? "DescriptiveMarker" : "BoundaryMarker"}});
    show(project);
    interaction->setShowsMarkers(true);
    auto& v = makeView();
    // Set after makeView(), since the view's own fit chooses a zoom that shows the whole session.
    // At 100 points per second the 60 s become 6000 points, which leaves room to scroll.
    v.model().setPointsPerSecond(100);
    pump();
    auto& lanes = v.interactionLayer().layoutView()->lanesHost();
    HeaderPaintCount count;
    qApp->installEventFilter(&count);
    // One image reads the window as it stands on screen, the other renders the widgets anew; a
    // region that missed its repaint differs between them. Both are converted to one format
    // because QImage equality also compares formats.
    const auto shown = [&v] { return v.screen()->grabWindow(v.winId()).toImage().convertToFormat(QImage::Format_RGB32); };
    const auto fresh = [&v] { return v.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The count is cleared just before the move and read after the pump, so it covers the paints
    // of this scroll alone.
    const auto scrollTo = [&](QPointF origin) {
        count.paints = 0;
        lanes.setOrigin(origin);
        pump();
        return count.paints;
    };
    // A short move, a jump of 1400 points (the width of the window) and a small step back, so the
    // lanes are checked in both directions, with and without much overlap with what was drawn
    // before.
    for (const double x : {300.0, 1700.0, 1650.0}) {
        EXPECT_EQ(scrollTo({x, 0}), 0) << "at " << x;
        EXPECT_TRUE(shown() == fresh()) << "at " << x;
    }
    // Here x stays the same and only the rows move, so headers must repaint. It also proves that
    // the counter sees header paints, without which the zeros above would mean nothing.
    EXPECT_GT(scrollTo({1650, 40}), 0) << "the rows move";
    EXPECT_TRUE(shown() == fresh());
    // The application object outlives this test, so the filter comes off before the local counter
    // goes out of scope.
    qApp->removeEventFilter(&count);
}

} // namespace
} // namespace kadro
