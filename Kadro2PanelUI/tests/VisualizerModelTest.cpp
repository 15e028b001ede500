// The visualiser screen's model over the bridge's real objects: fits, the user's vertical zoom, the
// anchored zoom over a real layout view, source labels, lane source names, incomplete clips, and the
// keyboard shortcuts from the key table to what they do.
#include "Kadro2PanelUI/Views/Visualizer/VisualizerShortcut.h"
#include "Kadro2PanelUI/tests/VisualizerScreenFixtures.h"
#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMapper.h"
#include "Kadro2PanelUI/Core/Timeline/TimecodeFormatter.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kadro {
namespace {

using namespace kadro::testing;
using ShortcutKind = VisualizerAction::Kind;
using KeyMods = VisualizerKey::Modifiers;

// Adds nothing to ScreenTest; it names the suite and serves as the base of the zoom fixture below.
class VisualizerModelTest : public ScreenTest {};

TEST_F(VisualizerModelTest, FitsTheHorizontalZoomOncePerProjectAndTheLanesToTheHeight) {
    auto& m = makeModel();
    m.fit({1250, 640}, false, false); // no project: nothing
    EXPECT_EQ(m.pointsPerSecond(), 50);
    EXPECT_FALSE(m.fittedProjectName());

    show(lanesProject(4));
    // The horizontal fit takes 250 points off the width and spreads the rest over 60 seconds:
    // (1250 - 250) / 60 is about 16.67 points per second. The vertical fit takes 40 off the height
    // and shares 600 among 4 lanes of 68 points each.
    m.areaAppeared({1250, 640});
    EXPECT_NEAR(m.pointsPerSecond(), 1000.0 / 60, 1e-9);
    EXPECT_EQ(m.fittedProjectName(), "Reel 1");
    EXPECT_NEAR(m.verticalZoom(), 600.0 / 4 / 68, 1e-4); // 2.2059
    // A wider area would give 1750 / 60, about 29.17, if the horizontal fit ran again. The value
    // stays at 16.67 because this project has already been fitted.
    m.areaResized({2000, 640});
    EXPECT_NEAR(m.pointsPerSecond(), 1000.0 / 60, 1e-9);

    struct Case { int lanes; double height; double zoom; };
    // Ten lanes are fitted as if there were 8 and twenty as if there were 12, so long lists scroll
    // instead of shrinking further. Two lanes would give 600 / 2 / 68, about 4.41, and are held at
    // 3.0. With no lanes, or with a height of 30 that is used up by the 40 taken off, the zoom is
    // 0.88.
    for (const Case c : {Case{10, 640, 600.0 / 8 / 68}, {20, 640, 600.0 / 12 / 68}, {2, 640, 3.0}, {0, 640, 0.88},
                         {4, 30, 0.88}}) {
        show(lanesProject(c.lanes));
        m.fit({1250, c.height}, false, false);
        EXPECT_NEAR(m.verticalZoom(), c.zoom, 1e-4) << c.lanes << " lanes in " << c.height;
        // The remembered fit is the value after clamping, so it equals the zoom exactly, even in
        // the two-lane case.
        EXPECT_EQ(m.fittedVerticalZoom(), m.verticalZoom());
    }
}

TEST_F(VisualizerModelTest, AUsersVerticalZoomSurvivesAResizeButNotANewLaneCount) {
    auto& m = makeModel();
    show(lanesProject(4));
    m.areaAppeared({1250, 640});
    m.areaResized({1250, 740}); // untouched: refitted
    EXPECT_NEAR(m.verticalZoom(), 700.0 / 4 / 68, 1e-4);

    m.setVerticalZoom(1.5);
    // The height of 500 is kept although the user's zoom is not refitted to it; the next fit, made
    // when the lane count changes, uses it as 500 - 40 = 460.
    m.areaResized({1250, 500});
    EXPECT_EQ(m.verticalZoom(), 1.5);

    show(lanesProject(10, "Reel 1")); // same name: the lane count alone refits
    EXPECT_NEAR(m.verticalZoom(), 460.0 / 8 / 68, 1e-4);
    EXPECT_NEAR(m.pointsPerSecond(), 1000.0 / 60, 1e-9);

    show(lanesProject(10, "Reel 2")); // a new name refits the horizontal zoom too
    // Moves the zoom away from the fitted value first. Otherwise Reel 3 would expect the number
    // already in place, and the check would pass without any refit.
    m.setPointsPerSecond(80);
    show(lanesProject(10, "Reel 3"));
    EXPECT_EQ(m.fittedProjectName(), "Reel 3");
    EXPECT_NEAR(m.pointsPerSecond(), (1250.0 - 250) / 60, 1e-9);
}

// A layout view whose lanes host the viewport scrolls; the mouse is where the test puts it.
class VisualizerZoomTest : public VisualizerModelTest {
protected:
    // The order matters: the viewport needs the layout's lanes host before the model zooms, and
    // the scroll to 1000 must have settled before pointAt reads the visible rectangle. The content
    // is far wider than the view, so the scroll positions expected by the tests can be reached.
    void SetUp() override {
        VisualizerModelTest::SetUp();
        layout = std::make_unique<norvi::editor::MultiTrackLayoutView>(
            norvi::editor::MultiTrackEngine::Runtime{main.get_executor(), clock, WorkerPool::shared()});
        layout->resize(1200, 424);
        layout->duration = 400;
        layout->setContentWidth(100000);
        layout->setLanesHeight(400);
        layout->show();
        layout->layoutIfNeeded();
        viewport->lanesHost = &layout->lanesHost();
        // The position is read at each call, so a later pointAt takes effect without setting the
        // viewport up again.
        viewport->mouseLocation = [this] { return mouse; };
        show(lanesProject(2));
        makeModel();
        layout->lanesHost().setOrigin({1000, 0});
        settle();
        pointAt(300);
    }
    // The layout was built on the fixture's executor and clock, so it is destroyed before the base
    // teardown runs.
    void TearDown() override {
        layout.reset();
        VisualizerModelTest::TearDown();
    }
    // Places the mouse at an offset in points from the left edge of what is visible now, not from
    // the start of the content. A negative offset therefore lies left of the lanes.
    void pointAt(double offset) {
        const QRectF visible = layout->lanesHost().visibleRect();
        mouse = layout->lanesHost().mapContentToGlobal({visible.left() + offset, 10});
    }
    double scrolledTo() const { return layout->lanesHost().visibleRect().left(); }

    std::unique_ptr<norvi::editor::MultiTrackLayoutView> layout;
    QPointF mouse;
};

TEST_F(VisualizerZoomTest, ZoomKeepsTheTimeUnderThePointerWhileStopped) {
    ASSERT_EQ(viewport->mouseOffset(), 300);
    model->zoom(1.3);
    EXPECT_DOUBLE_EQ(model->pointsPerSecond(), 65);
    settle();
    // The pointer starts over (1000 + 300) / 50 = 26 seconds. At 65 points per second that time
    // lies at 1690, so the left edge must move to 1690 - 300 to keep it under the pointer.
    EXPECT_NEAR(scrolledTo(), 26 * 65 - 300, 1e-6); // 1390
}

TEST_F(VisualizerZoomTest, ZoomAtTheTopBoundOrUnanchoredLeavesTheScrollAlone) {
    // At the upper bound 2400 * 1.3 is held at 2400. As the scale does not change, the scroll must
    // not move either.
    model->setPointsPerSecond(2400);
    model->zoom(1.3);
    settle();
    EXPECT_EQ(model->pointsPerSecond(), 2400);
    EXPECT_EQ(scrolledTo(), 1000);

    model->setPointsPerSecond(50);
    pointAt(-20); // left of the lanes
    model->zoom(1.3);
    settle();
    EXPECT_DOUBLE_EQ(model->pointsPerSecond(), 65);
    EXPECT_EQ(scrolledTo(), 1000);

    pointAt(300);
    // The pointer is over the lanes again, so playback is the only reason left for the scroll to
    // stay put. The zoom itself still applies: 65 * 1.3 = 84.5.
    bridgeEngine->play();
    ASSERT_TRUE(bridgeEngine->isPlaying());
    model->zoom(1.3);
    settle();
    EXPECT_DOUBLE_EQ(model->pointsPerSecond(), 84.5);
    EXPECT_EQ(scrolledTo(), 1000);
    bridgeEngine->stop();
}

TEST_F(VisualizerModelTest, SourceLabelsAndTitleShortenFromFifteenCharacters) {
    EXPECT_EQ(VisualizerModel::sourceLabel("Fourteen chars"), "Fourteen chars");
    // The label keeps the first 14 characters and adds three dots, so this 15-character name ends
    // in four dots, one of them its own.
    EXPECT_EQ(VisualizerModel::sourceLabel("Fifteen chars.."), "Fifteen chars....");
    // Length is counted in characters, not UTF-8 bytes; a byte count would cut this name earlier,
    // as its accented letters take two bytes each.
    EXPECT_EQ(VisualizerModel::sourceLabel("Ünïcödé-fourteen-plus"), "Ünïcödé-fourte...");
    auto& m = makeModel();
    EXPECT_EQ(m.sourceTitle(), "Source: ");
    EXPECT_EQ(m.startTimecode(), "00:00:00:00");
    EXPECT_EQ(m.frameRate(), 25.0);
    EXPECT_NEAR(m.displayedZoomRange().lower, 0.48, 1e-12);
    EXPECT_NEAR(m.displayedZoomRange().upper, 2400, 1e-9);
    EXPECT_NEAR(VisualizerModel::zoomRange(1).upper, 0.05, 1e-15);
    show(lanesProject(1, "A long reel name"));
    EXPECT_EQ(m.sourceTitle(), "Source: A long reel na...");
}

// The readout counts from the displayed project's start, a drop-frame one counted so; a start it cannot
// read is handed on as it stands.
TEST_F(VisualizerModelTest, TheReadoutStartsAtTheProjectsStartTimecode) {
    auto& m = makeModel();
    // The given and readout columns differ only for the unreadable start, which is handed on
    // unchanged while the formatter counts from zero. The start with a trailing .40 loses that
    // part in both.
    const struct {
        std::string start;
        double rate;
        std::string given;
        std::string readout; // at the playhead's start
    } cases[] = {
        {"01:00:00;00", 29.97, "01:00:00;00", "01:00:00;00"},
        {"00:59:58;12", 29.97, "00:59:58;12", "00:59:58;12"},
        {"01:00:00:00", 23.976, "01:00:00:00", "01:00:00:00"},
        {"10:00:00:00.40", 25, "10:00:00:00", "10:00:00:00"},
        {"garbled", 25, "garbled", "00:00:00:00"},
    };
    for (const auto& c : cases) {
        auto project = lanesProject(1);
        project.startTimecode = c.start;
        project.frameRate = c.rate;
        show(project);
        EXPECT_EQ(m.startTimecode(), c.given) << c.start;
        EXPECT_EQ(TimecodeFormatter::string(0, m.startTimecode(), m.frameRate()), c.readout) << c.start;
    }
}

// An organise's project, read from the session's text, starts the readout at its first clip's time
// code on the session's clock: ten time-code seconds into a session at 01:00:00:00.
TEST_F(VisualizerModelTest, AnOrganisesReadoutCountsFromTheSessionsStart) {
    auto& m = makeModel();
    const struct {
        const char* format;
        const char* sessionStart;
        const char* first;
    } formats[] = {{"23.976 Frame", "01:00:00:00", "01:00:10:00"},
                   {"29.97 Drop Frame", "01:00:00;00", "01:00:10;00"}};
    for (const auto& [format, sessionStart, first] : formats) {
        norvi::protools::ProToolsSessionText text;
        text.sampleRate = "48000";
        text.timecodeFormat = format;
        text.sessionStartTimecode = sessionStart;
        norvi::protools::ProToolsSessionText::Track track;
        track.name = "A";
        norvi::protools::ProToolsSessionText::Row row;
        row.clipName = "a";
        // 480480 samples at 48000 per second are 10.01 real seconds. That is 240 frames at 23.976
        // or 300 at 29.97, which is ten seconds of time code in either format. Treating the
        // samples as plain clock seconds would miss this by a fraction of a frame.
        row.startSample = 480480;
        row.endSample = row.durationSamples = 480480 + 48000;
        row.sourceFile = kadro::SharedText("/m/a.wav");
        track.rows.push_back(row);
        text.tracks.push_back(track);
        const auto mapped = AAFSessionMapper::project(ProToolsSessionMapper::payload(text, {}));
        auto project = lanesProject(1);
        // Only the start and the rate are carried over to a plain lanes project, since the readout
        // depends on nothing else from the session.
        project.startTimecode = mapped.startTimecode;
        project.frameRate = mapped.frameRate;
        show(project);
        EXPECT_EQ(m.startTimecode(), first) << format;
        EXPECT_EQ(TimecodeFormatter::string(0, m.startTimecode(), m.frameRate()), first) << format;
    }
}

TEST_F(VisualizerModelTest, LanesCarryTheNameOfTheAAFTheirTrackCameFrom) {
    ProjectSketch sketch("Two AAFs");
    const auto file = tone("two.wav");
    const auto a = sketch.track("A", ClipCategory::speech);
    const auto b = sketch.track("B", ClipCategory::music);
    const auto c = sketch.track("C", ClipCategory::sfx);
    sketch.trackRef(a).sourceAAFName = "first.aaf";
    sketch.trackRef(b).sourceAAFName = "second.aaf";
    for (const auto& t : {a, b, c}) playing(sketch, t, file, 0);
    auto& m = makeModel();
    // The model exists before the project is shown, so the later check also covers the names being
    // picked up from a project change.
    EXPECT_TRUE(m.laneSourceNames().empty());
    show(sketch.project);
    std::vector<std::optional<std::string>> expected;
    // The expected names follow the order in which the lanes are shown, so the test does not
    // depend on how categories are arranged. Track C has no source name and must still hold a
    // place, as an empty optional.
    for (const auto& track : laneTracks())
        expected.push_back(track == a ? std::optional<std::string>("first.aaf")
                           : track == b ? std::optional<std::string>("second.aaf")
                                        : std::nullopt);
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(m.laneSourceNames(), expected);
}

TEST_F(VisualizerModelTest, IncompleteClipsAreMarkedOnlyForAnAAFWithTheSettingOn) {
    ProjectSketch sketch;
    const auto file = tone("slate.wav");
    const auto speech = sketch.track("DX", ClipCategory::speech);
    // This clip gets no SCENE or TAKE, while the next one gets both, so exactly one of the two
    // counts as incomplete.
    const auto missing = playing(sketch, speech, file, 0);
    const auto slated = playing(sketch, speech, file, 96000);
    sketch.project.clips[slated].metadata = {{"SCENE", "1"}, {"TAKE", "2"}};
    show(sketch.project);

    EXPECT_TRUE(makeModel().incompleteClipIDs().empty()); // no analysis
    auto aaf = analysisOf(AnalysisSource::aaf("/m/a.aaf"));
    EXPECT_EQ(makeModel(aaf).incompleteClipIDs(), std::unordered_set<Uuid>{missing.rawValue});
    EXPECT_TRUE(makeModel(analysisOf(AnalysisSource::proToolsSession({}))).incompleteClipIDs().empty());
    // Same project and same analysis as the passing case above, so the setting alone empties the
    // set.
    importSettings.highlightsIncompleteMetadata = false;
    EXPECT_TRUE(makeModel(aaf).incompleteClipIDs().empty());
}

TEST_F(VisualizerModelTest, TheFaderRowFollowsTheVolumeRowAndClearsOnAMuteSoloRowAlone) {
    using Name = norvi::editor::EditorControlFrameName;
    auto& m = makeModel();
    m.adoptControlFrames({{Name::trackHeaderMuteSolo, QRectF(0, 0, 10, 10)}});
    EXPECT_FALSE(m.faderRowFrame());
    // The volume row wins although a mute and solo row is reported in the same batch; that row
    // clears the frame only when no volume row comes with it.
    m.adoptControlFrames({{Name::trackHeaderVolume, QRectF(5, 60, 120, 14)}, {Name::trackHeaderMuteSolo, QRectF()}});
    EXPECT_EQ(m.faderRowFrame(), QRectF(5, 60, 120, 14));
    // A batch with neither header row says nothing about the fader, so the last frame is kept.
    m.adoptControlFrames({{Name::lcd, QRectF(1, 1, 1, 1)}});
    EXPECT_EQ(m.faderRowFrame(), QRectF(5, 60, 120, 14));
    m.adoptControlFrames({{Name::trackHeaderMuteSolo, QRectF(0, 0, 10, 10)}});
    EXPECT_FALSE(m.faderRowFrame());
}

TEST_F(VisualizerModelTest, StepsAndNextFollowTheAnalysis) {
    auto& plain = makeModel();
    EXPECT_EQ(plain.step(), (std::pair{1, 2}));
    EXPECT_FALSE(plain.isNextEnabled());
    show(lanesProject(1));
    EXPECT_TRUE(plain.isNextEnabled());

    MultiAAFArrangePlan plan;
    plan.entries.resize(2);
    EXPECT_EQ(makeModel(analysisOf(AnalysisSource::multiAAF(plan))).step(), (std::pair{2, 3}));
    // A project is still loaded from the check above, so here it is the analysis that keeps Next
    // disabled.
    auto reading = analysisOf(AnalysisSource::aaf("/m/a.aaf"));
    EXPECT_FALSE(makeModel(reading).isNextEnabled());
}

// The default key code is not one of the codes used in these tests, so such a key is decided by
// its character alone.
VisualizerKey shortcutKey(std::string character, std::uint16_t code = 0xFFFF, std::uint8_t mods = 0) {
    return {code, std::move(character), KeyMods{mods}};
}

// The table pairs each shortcut with near misses. L works under any modifiers listed here, while S
// and M need shift, and shift with command on S gives nothing. On the up and down arrows option
// alone still selects a track; option and control together change the lane height.
TEST(VisualizerShortcutTest, KeysMapToActionsCharactersFirst) {
    constexpr auto shift = KeyMods::shift, command = KeyMods::command, option = KeyMods::option, control = KeyMods::control;
    struct Case { VisualizerKey key; std::optional<VisualizerAction> action; };
    const auto of = VisualizerAction::of;
    const Case cases[] = {
        {shortcutKey("l"), of(ShortcutKind::toggleLoop)},
        {shortcutKey("l", 37, shift | command), of(ShortcutKind::toggleLoop)},
        {shortcutKey("e", 14, control), of(ShortcutKind::toggleMoveMode)},
        {shortcutKey("s", 1, shift), of(ShortcutKind::toggleSolo)},
        {shortcutKey("s", 1, shift | command), std::nullopt},
        {shortcutKey("s", 1), std::nullopt},
        {shortcutKey("m", 46, shift), of(ShortcutKind::toggleMute)},
        {shortcutKey("m", 46), std::nullopt},
        {shortcutKey("t", 17, option), of(ShortcutKind::zoomIn)},
        {shortcutKey("r", 15), of(ShortcutKind::zoomOut)},
        {shortcutKey("t", VisualizerKey::space), of(ShortcutKind::zoomIn)}, // the character decides first
        {shortcutKey("", VisualizerKey::leftArrow), VisualizerAction::nudge(-1)},
        {shortcutKey("", VisualizerKey::leftArrow, command), VisualizerAction::nudge(-1)},
        {shortcutKey("", VisualizerKey::leftArrow, shift), of(ShortcutKind::previousClip)},
        {shortcutKey("", VisualizerKey::rightArrow), VisualizerAction::nudge(1)},
        {shortcutKey("", VisualizerKey::rightArrow, shift | option), of(ShortcutKind::nextClip)},
        {shortcutKey("", VisualizerKey::upArrow, option), VisualizerAction::selectTrack(-1)},
        {shortcutKey("", VisualizerKey::upArrow, option | control), of(ShortcutKind::lanesShorter)},
        {shortcutKey("", VisualizerKey::downArrow), VisualizerAction::selectTrack(1)},
        {shortcutKey("", VisualizerKey::downArrow, option | control | shift), of(ShortcutKind::lanesTaller)},
        {shortcutKey("\r", VisualizerKey::returnKey), of(ShortcutKind::returnToStart)},
        {shortcutKey("\x03", VisualizerKey::keypadEnter), of(ShortcutKind::returnToStart)},
        {shortcutKey("\t", VisualizerKey::tab), of(ShortcutKind::nextClip)},
        {shortcutKey("\t", VisualizerKey::tab, shift), of(ShortcutKind::previousClip)},
        {shortcutKey(" ", VisualizerKey::space, command), of(ShortcutKind::playPause)},
        {shortcutKey("z", 6, command), std::nullopt},
        {shortcutKey("g", 5, shift | command), std::nullopt},
    };
    // The modifier bits are cast to int for the message, since an eight-bit value would be printed
    // as a character.
    for (const auto& c : cases)
        EXPECT_EQ(VisualizerShortcut::action(c.key), c.action)
            << "'" << c.key.character << "' " << c.key.keyCode << " " << int(c.key.modifiers.rawValue);
}

// Qt's Control becomes command and its Meta becomes control, which matches how Qt reports those
// keys on macOS. The letter comes out in lower case even with shift, and is found for L although
// that event carries no text. Backtab becomes tab with shift, and the keypad modifier is dropped.
TEST(VisualizerShortcutTest, QtKeysBecomeTheKeyCodesAndModifiers) {
    struct Case { QKeyEvent event; VisualizerKey key; };
    const Case cases[] = {
        {QKeyEvent(QEvent::KeyPress, Qt::Key_S, Qt::ShiftModifier, "S"), shortcutKey("s", 1, KeyMods::shift)},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier), shortcutKey("\x03", 76)},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier), shortcutKey("\r", 36)},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier), shortcutKey("\t", 48, KeyMods::shift)},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::AltModifier | Qt::MetaModifier),
         shortcutKey("", 126, KeyMods::option | KeyMods::control)},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier), shortcutKey("l", 37, KeyMods::command)},
    };
    for (const auto& c : cases) EXPECT_EQ(VisualizerKey::from(c.event), c.key) << c.event.key();
}

TEST_F(VisualizerModelTest, KeysActOnTheTransportEngineAndZoom) {
    // The second argument starts the model with its keys off, so the first space must be refused
    // although a project is shown.
    auto& m = makeModel(nullptr, false);
    show(lanesProject(3));
    EXPECT_FALSE(m.handle(shortcutKey(" ", VisualizerKey::space))); // keys off
    m.setKeysEnabled(true);
    EXPECT_FALSE(m.handle(shortcutKey("s", 1))); // no shortcut
    EXPECT_FALSE(m.handle(shortcutKey("g", 5, KeyMods::shift | KeyMods::command)));

    EXPECT_TRUE(m.handle(shortcutKey("l")));
    EXPECT_TRUE(transport->isLooping());
    EXPECT_TRUE(m.handle(shortcutKey("e")));
    EXPECT_EQ(interaction->tool(), TimelineInteraction::Tool::grabber);
    EXPECT_TRUE(m.allowsClipLaneMove());
    EXPECT_TRUE(m.handle(shortcutKey("e")));
    EXPECT_EQ(interaction->tool(), TimelineInteraction::Tool::selector);

    EXPECT_TRUE(m.handle(shortcutKey("s", 1, KeyMods::shift))); // no selected lane: used, nothing soloed
    EXPECT_FALSE(bridgeEngine->hasAnySolo());
    // The middle of three lanes is selected, which leaves a lane below for the down arrow to move
    // to.
    bridgeEngine->selectTrack(laneIDs()[1]);
    EXPECT_TRUE(m.handle(shortcutKey("s", 1, KeyMods::shift)));
    EXPECT_EQ(bridgeEngine->soloedTrackIDs(), (norvi::editor::MultiTrackEngine::UuidSet{laneIDs()[1]}));
    EXPECT_TRUE(m.handle(shortcutKey("m", 46, KeyMods::shift)));
    EXPECT_TRUE(bridgeEngine->hasAnyMute());

    EXPECT_TRUE(m.handle(shortcutKey("", VisualizerKey::downArrow)));
    EXPECT_EQ(bridgeEngine->selectedTrackID(), laneIDs()[2]);
    // The nudge moves the playhead by one second from zero. The engine has to settle before its
    // time is read, here and after the return to start.
    EXPECT_TRUE(m.handle(shortcutKey("", VisualizerKey::rightArrow)));
    settle();
    EXPECT_DOUBLE_EQ(bridgeEngine->currentTime(), 1.0);
    EXPECT_TRUE(m.handle(shortcutKey("\r", VisualizerKey::returnKey)));
    settle();
    EXPECT_DOUBLE_EQ(bridgeEngine->currentTime(), 0.0);

    // One step down from 0.88 already reaches the floor of 0.5, and the second press shows that
    // the key still counts as used there. Six steps up are enough to reach the ceiling of 3.0.
    m.setVerticalZoom(0.88);
    const auto shorter = shortcutKey("", VisualizerKey::upArrow, KeyMods::option | KeyMods::control);
    EXPECT_TRUE(m.handle(shorter));
    EXPECT_EQ(m.verticalZoom(), 0.5);
    EXPECT_TRUE(m.handle(shorter));
    EXPECT_EQ(m.verticalZoom(), 0.5);
    for (int i = 0; i < 6; ++i) m.handle(shortcutKey("", VisualizerKey::downArrow, KeyMods::option | KeyMods::control));
    EXPECT_EQ(m.verticalZoom(), 3.0);

    // Each press multiplies by 1.3, and ten of them stay below the upper bound of 2400, so no
    // clamping disturbs the product. Zooming out divides by the same factor, which leaves nine
    // steps.
    m.setPointsPerSecond(50);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(m.handle(shortcutKey("t")));
    EXPECT_NEAR(m.pointsPerSecond(), 50 * std::pow(1.3, 10), 1e-9); // ≈ 689.3
    EXPECT_TRUE(m.handle(shortcutKey("r")));
    EXPECT_NEAR(m.pointsPerSecond(), 50 * std::pow(1.3, 9), 1e-9);
}

// With no project shown, handle returns false even for keys that have a shortcut, and neither the
// zoom nor the transport changes.
TEST_F(VisualizerModelTest, KeysPassWithoutAProject) {
    auto& m = makeModel();
    EXPECT_FALSE(m.handle(shortcutKey(" ", VisualizerKey::space)));
    EXPECT_FALSE(m.handle(shortcutKey("t")));
    EXPECT_EQ(m.pointsPerSecond(), 50);
    EXPECT_FALSE(bridgeEngine->isPlaying());
}

} // namespace
} // namespace kadro
