// The timeline viewport over a real layout view, and the transport controller on the engine with the
// null output, ticked by a manual clock.
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/tests/ProjectEditFixtures.h"
#include "NorviEditorEngine/EditorTesting/TimelineLayoutFixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace kadro {
namespace {

namespace editor = norvi::editor;

// Plays through the real mix but reports the time the test sets.
class SetTimePlayer final : public editor::MultiTrackPlaying {
public:
    // Holds the real player by reference and forwards all calls except currentTime, so starting,
    // stopping and mixing really happen while the reported time stays under the test's control.
    // The real player must outlive this wrapper.
    explicit SetTimePlayer(MultiTrackPlaying& real) : real_(real) {}
    bool isPlaying() const override { return real_.isPlaying(); }
    std::optional<std::string> outputFailure() const override { return real_.outputFailure(); }
    double currentTime() const override { return time; }
    void setTracks(const std::vector<editor::Track>& tracks) override { real_.setTracks(tracks); }
    void setGains(const std::unordered_map<Uuid, float>& gains) override { real_.setGains(gains); }
    void play() override { real_.play(); }
    void pause() override { real_.pause(); }
    void stop() override { real_.stop(); }
    void seek(double toTime) override { real_.seek(toTime); }
    void setOutputDevice(const std::optional<std::string>& uid) override { real_.setOutputDevice(uid); }

    // Seconds, written directly by the test. A seek is forwarded to the real player and leaves
    // this value alone, so the engine's reported time moves when the test assigns it and not
    // otherwise.
    double time = 0;

private:
    MultiTrackPlaying& real_;
};

// Joins a laid-out view of three long lanes to a sketch project with three tracks, and puts a
// viewport and a transport over both. The tests drive time with step() and at(), and read the
// result from the engine, the transport or the scroll origin.
class TimelinePlaybackTest : public editor::viewtests::TimelineLayoutTest {
protected:
    void SetUp() override {
        TimelineLayoutTest::SetUp();
        view->resize(1000, 424); // lanes 800 × 400
        view->setEngine({});     // a plain scroll host: the view itself neither follows nor reveals
        addLongLanes(3);
        // With 800 × 400 visible, the origin can go no further than 4000 - 800 = 3200 across and
        // 960 - 400 = 560 down. The scroll expectations below rest on these limits.
        shape(80, 50, 10); // a host 4000 × 960
        viewport = std::make_unique<TimelineViewport>();
        viewport->lanesHost = &view->lanesHost();
        viewport->laneHeight = 96;
        const auto t0 = sketch.track("T0", ClipCategory::speech);
        // The pairs are start and end in samples, while clip() takes a length, hence end - start.
        // At 48000 samples a second the clips cover 0 to 1 s, 2 to 4 s and 5 to 6.25 s.
        for (auto [start, end] : {std::pair{0, 48000}, {96000, 192000}, {240000, 300000}}) sketch.clip(t0, start, end - start);
        sketch.track("T1", ClipCategory::speech);
        sketch.track("T2", ClipCategory::speech);
        // Lanes and tracks are paired by position, so the sketch must have at least as many tracks
        // as the engine has lanes. Adding lanes above without adding tracks would index past the
        // end.
        for (std::size_t i = 0; i < shared->tracks().size(); ++i)
            trackOf[shared->tracks()[i].id] = sketch.project.tracks[i].id;
        // The project is handed over through a function, so clips or tracks changed in the sketch
        // later are seen at the next lookup. A lane missing from the map yields no track rather
        // than an error.
        transport = std::make_unique<TransportController>(
            shared, [this] { return &sketch.project; },
            [this](const Uuid& lane) -> std::optional<EntityID<Track>> {
                if (auto found = trackOf.find(lane); found != trackOf.end()) return found->second;
                return std::nullopt;
            },
            *viewport, viewClock);
        settleAll();
    }
    // Takes things down in reverse order of dependence: the transport was built on *viewport, and
    // the viewport points at the lanes host of the view that the base class set up.
    void TearDown() override {
        transport.reset();
        viewport.reset();
        TimelineLayoutTest::TearDown();
    }
    // The visible rectangle is in content coordinates, so its left and top edges are the current
    // scroll offset.
    double originX() const { return view->lanesHost().visibleRect().left(); }
    double originY() const { return view->lanesHost().visibleRect().top(); }
    void scrollTo(double x, double y = 0) {
        view->lanesHost().setOrigin(QPointF(x, y));
        settleAll();
    }
    // Puts the playing engine's position at `seconds`, then lets one display tick run.
    void at(double seconds) {
        // Seeks the engine directly instead of going through the transport, so none of the
        // transport's own seek handling takes part. The transport learns of the new position from
        // the tick that follows.
        shared->seek(seconds);
        step(TransportController::clockInterval);
    }
    Uuid lane(std::size_t i) const { return shared->tracks()[i].id; }

    testing::ProjectSketch sketch;
    std::map<Uuid, EntityID<Track>> trackOf;
    std::unique_ptr<TimelineViewport> viewport;
    std::unique_ptr<TransportController> transport;
};

// A time outside the visible lanes is centred, at time × 50 - 400, then held within 0 to 3200.
// Time 2 gives -300 and so 0, 60 gives 2600, and 100 gives 4600 and so 3200. Time 30 lies at x =
// 1500, already visible between 1000 and 1800, so nothing scrolls.
TEST_F(TimelinePlaybackTest, RevealPutsTheTimeMidViewWithinTheContent) {
    viewport->pointsPerSecond = 50;
    for (auto [time, origin] : {std::pair{2.0, 0.0}, {60.0, 2600.0}, {100.0, 3200.0}, {30.0, 1000.0}}) {
        SCOPED_TRACE(time);
        // Put back for each case, because whether a reveal scrolls at all depends on what is
        // visible beforehand.
        scrollTo(1000);
        viewport->reveal(time);
        step(0.4);
        EXPECT_DOUBLE_EQ(originX(), origin);
    }
    scrollTo(1000);
    viewport->reveal(20); // x = 1000, exactly on the left edge
    viewport->reveal(36); // x = 1800, exactly on the right edge
    step(0.4);
    EXPECT_DOUBLE_EQ(originX(), 1000);
    // The offset is measured from the left edge of the visible part: (1000 + 100) / 50 = 22 s.
    EXPECT_EQ(viewport->time(100), 22.0);
    // At a zoom of zero no time can be worked out from a position, so the answer is empty instead
    // of a division by zero.
    viewport->pointsPerSecond = 0;
    EXPECT_EQ(viewport->time(100), std::nullopt);
}

TEST_F(TimelinePlaybackTest, ScrollsToLanesAndKeepsATimeUnderAnOffset) {
    // The cases run in order, each from the origin the last one left. Lane 2 spans 192 to 288 and
    // is visible already. Lane 5 ends at 576, so its bottom is brought to the lower edge, 576 -
    // 400 = 176. Lane 1 starts at 96, above that view, so its top is brought to the upper edge.
    // Index -1 leads to the top.
    for (auto [laneIndex, y] : {std::pair{2, 0.0}, {5, 176.0}, {1, 96.0}, {-1, 0.0}}) {
        SCOPED_TRACE(laneIndex);
        viewport->scrollToLane(laneIndex);
        settleAll();
        EXPECT_DOUBLE_EQ(originY(), y);
    }
    viewport->pointsPerSecond = 50;
    viewport->keep(40, 100);
    viewport->pointsPerSecond = 25; // the zoom in force when the block runs counts
    settleAll();
    // The time's position less the offset, at the later zoom: 40 × 25 - 100 = 900. The zoom at the
    // time of the call would have given 1900.
    EXPECT_DOUBLE_EQ(originX(), 900);

    viewport->keep(70, 0);
    viewport.reset(); // gone before the block runs
    settleAll();
    // Had the queued block still acted, the origin would be 70 × 25 = 1750. It has to notice that
    // the viewport is gone.
    EXPECT_DOUBLE_EQ(originX(), 900);
}

TEST_F(TimelinePlaybackTest, TheMouseOffsetIsOnlyOverTheVisibleLanes) {
    EXPECT_EQ(viewport->mouseOffset(), std::nullopt); // not shown in a window
    view->show();
    settleAll();
    scrollTo(1000);
    const QPointF inside = view->lanesHost().mapContentToGlobal(QPointF(1120, 10));
    QPointF mouse = inside;
    // The hook captures the variable by reference, so assigning to mouse below moves the pointer
    // for the next call without setting the hook again.
    viewport->mouseLocation = [&] { return mouse; };
    ASSERT_TRUE(viewport->mouseOffset());
    // The offset counts from the visible left edge, not from the start of the content: 1120 - 1000
    // = 120.
    EXPECT_NEAR(*viewport->mouseOffset(), 120, 1e-9);
    // Offset 900 is past the 800 visible points, though the content itself goes on to 4000. The
    // next position is above the first lane.
    mouse = view->lanesHost().mapContentToGlobal(QPointF(1900, 10));
    EXPECT_EQ(viewport->mouseOffset(), std::nullopt);
    mouse = view->lanesHost().mapContentToGlobal(QPointF(1120, -5));
    EXPECT_EQ(viewport->mouseOffset(), std::nullopt);

    // With no lanes host set, scrolling calls must do nothing, also once queued work has run, and
    // queries must answer with an empty value.
    TimelineViewport hostless;
    hostless.reveal(50);
    hostless.scrollToLane(3);
    hostless.keep(10, 0);
    settleAll();
    EXPECT_EQ(hostless.mouseOffset(), std::nullopt);
    EXPECT_EQ(hostless.time(0), std::nullopt);
}

// The engine holds 30 s of content, so a seek to -3 lands on 0 and a seek to 100 lands on 30. The
// transport's display time has to agree with the engine after each.
TEST_F(TimelinePlaybackTest, SeeksClampRevealWhilePausedAndHoldTheSoughtSample) {
    viewport->pointsPerSecond = 50;
    transport->seek(-3);
    settleAll();
    EXPECT_EQ(shared->currentTime(), 0);
    EXPECT_EQ(transport->displayTime(), 0);
    transport->seek(100);
    step(0.4);
    EXPECT_DOUBLE_EQ(shared->currentTime(), 30);
    EXPECT_DOUBLE_EQ(transport->displayTime(), 30);
    EXPECT_DOUBLE_EQ(originX(), 1500 - 400); // revealed while paused

    transport->seek(1.0);
    step(0.4);
    // The sample sought is held exactly while paused: 1.0 s × 48000.
    EXPECT_EQ(transport->playheadSample(), 48000);
    transport->togglePlayback();
    settleAll();
    EXPECT_TRUE(transport->isPlaying());
    // The seek to 1 s left the view at the start. Time 25 lies at x = 1250, outside the 800
    // visible points, so a reveal would show up as a changed origin.
    const double before = originX();
    transport->seek(25);
    step(0.4);
    EXPECT_DOUBLE_EQ(originX(), before); // no reveal while playing
    // During playback the playhead's sample follows the engine's time, rounded to the nearest
    // sample, and no longer the sample that was sought.
    EXPECT_EQ(transport->playheadSample(), std::llround(shared->currentTime() * 48000));
}

// Starting playback with a range selected arms that range: it starts at the range's beginning and
// is checked at each display tick. What happens at the end depends on the loop switch, and
// selecting another range drops the check.
TEST_F(TimelinePlaybackTest, AnArmedRangePlaysOnceOrLoopsAndFreePlaybackPausesAtTheEnd) {
    shared->selectRange(2, 4);
    transport->togglePlayback();
    settleAll();
    EXPECT_DOUBLE_EQ(shared->currentTime(), 2);
    at(3.9);
    EXPECT_TRUE(shared->isPlaying());
    at(4.0);
    EXPECT_FALSE(shared->isPlaying()) << "halted at the first tick at or after the range's end";

    transport->toggleLoop();
    transport->togglePlayback();
    settleAll();
    at(4.0);
    EXPECT_TRUE(shared->isPlaying());
    EXPECT_DOUBLE_EQ(shared->currentTime(), 2) << "looped back to the start";

    shared->selectRange(10, 12); // another range disarms: playback runs on
    // Time 13 is past the end of the new range as well, so neither the old range nor the new one
    // may stop playback here.
    at(13);
    EXPECT_TRUE(shared->isPlaying());
    at(29.9);
    EXPECT_TRUE(shared->isPlaying());
    // The content is 30 s long, so the pause comes at 30 - 0.05 = 29.95. The tick at 29.9 above is
    // still short of it.
    at(29.95);
    EXPECT_FALSE(shared->isPlaying()) << "paused 0.05 s before the end";

    shared->selectRange(5, 5);
    transport->seek(7);
    transport->togglePlayback();
    settleAll();
    EXPECT_DOUBLE_EQ(shared->currentTime(), 7) << "an empty selection plays from the playhead";
}

// The displayed time changes when the engine's time is at least the threshold, about 0.0083 s,
// away from the time shown, in either direction. Smaller differences are held back until they add
// up, and pausing drops the threshold.
TEST_F(TimelinePlaybackTest, TheDisplayTimeMovesInStepsOfAtLeastAHundredAndTwentiethOfASecond) {
    // An engine whose player reports the time the test sets, so that only the display clock reads it.
    auto timed = std::make_shared<SetTimePlayer>(*player);
    auto engine = std::make_shared<editor::MultiTrackEngine>(
        loader, timed, 256, 3, editor::MultiTrackEngine::Runtime{main.get_executor(), clock, WorkerPool::shared()});
    engine->isAutoTempoDetectionEnabled = false;
    run(engine->addTracks({placement("lane", wav("lane.wav", editor::enginetests::spans(8000, {{30.0, 0.3f}})))}));
    // The project and lane lookups are left empty, since the display clock needs neither. This
    // controller reads the second engine but shares the viewport and the manual clock.
    TransportController ticking(engine, {}, {}, *viewport, viewClock);
    ticking.togglePlayback();
    settleAll();
    ASSERT_TRUE(ticking.isPlaying());
    const double threshold = TransportController::displayThreshold;
    struct Case {
        double playing; // the engine's time at the tick
        double shown;   // the display time after it
    };
    const Case cases[] = {
        {0.008, 0},                           // under the threshold
        {threshold, threshold},               // exactly on it
        {threshold + 0.008, threshold},       // measured from the time shown, not from the last tick
        {0.02, 0.02},
        {0.012, 0.02},                        // backwards alike
        {0.01, 0.01},
    };
    // The order of the cases matters, because each starts from the time the last one left on
    // display. From 0.02, for example, 0.012 is 0.008 away and is ignored, while 0.01 is 0.01 away
    // and is shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playing);
        timed->time = c.playing;
        step(TransportController::clockInterval);
        EXPECT_EQ(ticking.displayTime(), c.shown);
    }
    // Just 0.001 s from the 0.01 on display, so a tick alone would not show it.
    timed->time = 0.011;
    ticking.togglePlayback();
    settleAll();
    EXPECT_EQ(ticking.displayTime(), 0.011) << "a pause shows the engine's time as it is";
}

TEST_F(TimelinePlaybackTest, StepsLanesAndClips) {
    transport->selectAdjacentLane(-1);
    EXPECT_EQ(shared->selectedTrackID(), lane(0)) << "no lane selected: the first";
    transport->selectAdjacentLane(-1);
    EXPECT_EQ(shared->selectedTrackID(), lane(0));
    // Steps are counted from the selected lane and stop at the ends: 0 + 2 reaches the last of the
    // three lanes, and one more stays there.
    transport->selectAdjacentLane(2);
    EXPECT_EQ(shared->selectedTrackID(), lane(2));
    transport->selectAdjacentLane(1);
    EXPECT_EQ(shared->selectedTrackID(), lane(2));

    shared->selectTrack(std::nullopt);
    transport->seek(2.5);
    transport->nextClip(false);
    EXPECT_DOUBLE_EQ(shared->currentTime(), 2.5) << "the keys step nothing without a selected lane";
    // The flag decides what happens with no lane selected: true steps anyway, false does nothing.
    // From 2.5 s the next start is 5 s, which is sample 240000.
    transport->nextClip(true);
    EXPECT_DOUBLE_EQ(shared->currentTime(), 5);
    EXPECT_EQ(transport->playheadSample(), 240000);
    transport->nextClip(true);
    EXPECT_DOUBLE_EQ(shared->currentTime(), 5) << "no start after the last";
    // The two can-go answers are read after queued work has run, here and after the later moves.
    settleAll();
    EXPECT_FALSE(transport->canGoToNextClip());
    EXPECT_TRUE(transport->canGoToPreviousClip());
    transport->seek(3.5); // more than a second into the second clip
    transport->previousClip(true);
    EXPECT_DOUBLE_EQ(shared->currentTime(), 2);
    // The first step back went to the start of the clip under the playhead, as 3.5 is 1.5 s into
    // it. At 2 s the playhead is within that clip's first second, so the step goes on to the clip
    // before.
    transport->previousClip(true); // within its first second: the clip before
    EXPECT_DOUBLE_EQ(shared->currentTime(), 0);
    transport->previousClip(true);
    EXPECT_DOUBLE_EQ(shared->currentTime(), 0);
    settleAll();
    EXPECT_TRUE(transport->canGoToPreviousClip()) << "inside a clip at its very start";
    EXPECT_TRUE(transport->canGoToNextClip());
    shared->selectTrack(lane(1)); // T1 has no clips
    settleAll();
    EXPECT_FALSE(transport->canGoToNextClip());

    // The last argument is how far into a clip still counts as its beginning. Sample 150000 is
    // 54000 into the second clip, more than 48000, so it returns to 96000, while 120000 is 24000
    // in and goes to 0. Sample 200000 lies in a gap and goes to the clip that ended before it.
    EXPECT_EQ(ClipNavigator::previous(150000, {{0, 48000}, {96000, 192000}, {240000, 300000}}, 48000), 96000);
    EXPECT_EQ(ClipNavigator::previous(120000, {{0, 48000}, {96000, 192000}, {240000, 300000}}, 48000), 0);
    EXPECT_EQ(ClipNavigator::previous(200000, {{0, 48000}, {96000, 192000}, {240000, 300000}}, 48000), 96000);
    EXPECT_EQ(ClipNavigator::previous(500000, {{0, 48000}, {96000, 192000}, {240000, 300000}}, 48000), 240000);
    EXPECT_EQ(ClipNavigator::previous(-1, {{0, 48000}}, 48000), std::nullopt);
    EXPECT_EQ(ClipNavigator::next(-5, {{0, 48000}, {96000, 192000}}), 0);
    // The next start must be strictly later than the position. Standing on 96000 therefore gives
    // 240000, also when the clips have no length.
    EXPECT_EQ(ClipNavigator::next(96000, {{0, 0}, {96000, 96000}, {240000, 240000}}), 240000);
}

// A preview solos its own lane in place of the solos already set, and a new preview replaces the
// pending stop of the one before. The solo stays on after the preview has stopped.
TEST_F(TimelinePlaybackTest, APreviewSolosItsLaneAndASecondIsNotCutShort) {
    shared->toggleSolo(lane(2));
    transport->preview({0, 1}, lane(1));
    settleAll();
    EXPECT_EQ(shared->soloedTrackIDs(), (editor::MultiTrackEngine::UuidSet{lane(1)}));
    step(0.5);
    transport->preview({10, 12}, lane(0)); // the first preview's stop would fall 0.62 s from now
    settleAll();
    // Passes the moment at which the first preview would have stopped, so playback going on shows
    // that its stop was dropped.
    step(1.0);
    EXPECT_TRUE(shared->isPlaying());
    // 2.2 s since the second preview began. By the same margin of 0.12 s as the first one's, its 2
    // s end at 2.12 s.
    step(1.2);
    EXPECT_FALSE(shared->isPlaying()) << "the second preview's own stop";
    EXPECT_EQ(shared->soloedTrackIDs(), (editor::MultiTrackEngine::UuidSet{lane(0)}));
}

// An output that does not start: nothing plays, the transport says why, and the playhead's following
// stays as it was; the next play that starts clears the line.
TEST_F(TimelinePlaybackTest, APlayWithoutSoundOutputSaysSo) {
    // Switched off beforehand, so that a failed start which turned following on would be noticed.
    shared->setFollowingPlayhead(false);
    out.failStarts("no sound server");
    transport->togglePlayback();
    settleAll();
    EXPECT_FALSE(transport->isPlaying());
    EXPECT_FALSE(shared->isFollowingPlayhead());
    EXPECT_EQ(transport->playbackFailure(),
              "Nothing plays: the sound output did not start (no sound server).");
    out.failStarts(std::nullopt);
    // The failed start left the transport not playing, so this toggle is another attempt to play
    // and not a pause.
    transport->togglePlayback();
    settleAll();
    EXPECT_TRUE(transport->isPlaying());
    EXPECT_EQ(transport->playbackFailure(), std::nullopt);
    transport->halt();
}

} // namespace
} // namespace kadro
