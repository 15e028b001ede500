/*
 * Performs timeline shortcuts on an engine with two short lanes, mostly through a table whose rows
 * give the action, a nudge, a preparation, the expected player calls and a check of the result.
 * The loop restores the starting state for each row and also compares lanes and markers before and
 * after, so an action that changes more than it should is noticed. A separate test starts the
 * player directly to show whose playing flag decides what playPause does.
 */
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;
using S = TimelineShortcut;

namespace {

// Lanes A and B, one 2 s clip each, and a marker at 1.5 s; the playhead at 0.3 s.
class MultiTrackEngineShortcuts : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lanes = addLanes({"A", "B"});
        engine->addMarker(1.5);
        // With snapping on, the positions used here could be drawn to a nearby edge or marker; the
        // rows rely on exactly 0.3 s.
        engine->setSnapEnabled(false);
        engine->seek(0.3);
        // The marker, the seek and the new lanes cause work and player calls of their own, which
        // must be over before the records are emptied.
        settle();
        player->calls.clear();
        player->seeks.clear();
    }
    // Read from the player, so a row checks where playback really stands and not what the engine
    // believes.
    double playhead() const { return player->currentTime(); }

    std::vector<kadro::Uuid> lanes;
};

TEST_F(MultiTrackEngineShortcuts, EveryActionDoesItsOneThing) {
    struct Case {
        S action;
        double nudge;
        std::function<void(MultiTrackEngine&)> before;
        std::vector<std::string> playerCalls; // besides setTracks and setGains
        std::function<void(MultiTrackEngine&, double playhead)> check;
    };
    const auto nothing = [](MultiTrackEngine&) {};
    // Rows with this check are still tested by the comparisons of player calls, lanes and markers
    // in the loop below.
    const auto unchanged = [](MultiTrackEngine&, double) {};
    // Selecting a clip selects its lane as well, which is what the soloSelection row relies on.
    const auto selectFirstClip = [](MultiTrackEngine& e) { e.selectClip(e.tracks()[0].clips[0].id); };
    // Nudges start at 0.3 s and stay between 0 and the end of the lanes at 2 s: back by 1 gives 0
    // and forward by 10 gives 2. A negative nudge reverses the direction, so back by -0.5 lands on
    // 0.8, and a NaN ends at 0.
    const std::vector<Case> cases{
        {S::playPause, 0, nothing, {"play"}, [](auto& e, double) { EXPECT_TRUE(e.isPlaying()); }},
        {S::playPause,
         0,
         [](auto& e) { e.play(); },
         {"pause"},
         [](auto& e, double) { EXPECT_FALSE(e.isPlaying()); }},
        {S::stop, 0, nothing, {"stop"}, [](auto&, double t) { EXPECT_EQ(t, 0); }},
        {S::goToStart, 0, nothing, {"seek"}, [](auto&, double t) { EXPECT_EQ(t, 0); }},
        {S::goToEnd, 0, nothing, {"seek"}, [](auto&, double t) { EXPECT_NEAR(t, 2.0, 1e-4); }},
        {S::nudgeBackward, 1, nothing, {"seek"}, [](auto&, double t) { EXPECT_EQ(t, 0); }},
        {S::nudgeBackward, -0.5, nothing, {"seek"}, [](auto&, double t) { EXPECT_NEAR(t, 0.8, 1e-4); }},
        {S::nudgeBackward, std::nan(""), nothing, {"seek"}, [](auto&, double t) { EXPECT_EQ(t, 0); }},
        {S::nudgeForward, 0.5, nothing, {"seek"}, [](auto&, double t) { EXPECT_NEAR(t, 0.8, 1e-4); }},
        {S::nudgeForward, 10, nothing, {"seek"}, [](auto&, double t) { EXPECT_NEAR(t, 2.0, 1e-4); }},
        {S::nudgeForward, -1, nothing, {"seek"}, [](auto&, double t) { EXPECT_EQ(t, 0); }},
        {S::deleteClip, 0, selectFirstClip, {}, [](auto& e, double) { EXPECT_EQ(e.tracks().size(), 1u); }},
        {S::splitAtPlayhead,
         0,
         selectFirstClip,
         {},
         [](auto& e, double) {
             // The 2 s clip becomes 0 to 0.3 and 0.3 to 2. The next row shows that without a
             // selection the playhead alone splits nothing.
             EXPECT_EQ(e.tracks()[0].clips.size(), 2u);
             EXPECT_NEAR(e.tracks()[0].clips[0].endTime(), 0.3, 1e-4);
         }},
        {S::splitAtPlayhead,
         0,
         nothing,
         {},
         [](auto& e, double) { EXPECT_EQ(e.tracks()[0].clips.size(), 1u); }},
        {S::trimLeadingSilence, 0, nothing, {}, unchanged},
        {S::trimTrailingSilence,
         0,
         selectFirstClip,
         {},
         [](auto& e, double) {
             EXPECT_EQ(e.tracks()[0].clips[0].duration, 2.0) << "all sound: nothing to trim";
         }},
        {S::addMarker,
         0,
         nothing,
         {},
         [](auto& e, double) {
             // Markers are kept in order of time, so the new one at 0.3 comes before the one at
             // 1.5. The size is asserted first because the next line indexes the list.
             ASSERT_EQ(e.markers().size(), 2u);
             EXPECT_NEAR(e.markers()[0].time, 0.3, 1e-4);
         }},
        {S::nextMarker, 0, nothing, {"seek"}, [](auto&, double t) { EXPECT_NEAR(t, 1.5, 1e-4); }},
        {S::previousMarker, 0, nothing, {}, [](auto&, double t) { EXPECT_NEAR(t, 0.3, 1e-4); }},
        {S::nextMarker,
         0,
         [](auto& e) { e.seek(1.8); },
         {},
         [](auto&, double t) { EXPECT_NEAR(t, 1.8, 1e-4) << "no marker after the playhead"; }},
        {S::previousMarker,
         0,
         [](auto& e) { e.seek(1.8); },
         {"seek"},
         [](auto&, double t) { EXPECT_NEAR(t, 1.5, 1e-4); }},
        {S::deleteNearestMarker, 0, nothing, {}, [](auto& e, double) { EXPECT_TRUE(e.markers().empty()); }},
        {S::toggleFollow, 0, nothing, {}, [](auto& e, double) { EXPECT_FALSE(e.isFollowingPlayhead()); }},
        {S::toggleLoop, 0, nothing, {}, [](auto& e, double) { EXPECT_TRUE(e.isLooping()); }},
        {S::zoomIn, 0, nothing, {}, unchanged},
        {S::zoomOut, 0, nothing, {}, unchanged},
        {S::zoomToSelection, 0, nothing, {}, unchanged},
        {S::verticalZoomIn, 0, nothing, {}, unchanged},
        {S::verticalZoomOut, 0, nothing, {}, unchanged},
        {S::clearSelection,
         0,
         [selectFirstClip](auto& e) {
             // Sets both a clip selection and a time range, since the action is expected to clear
             // only the range.
             selectFirstClip(e);
             e.selectRange(0.5, 1);
         },
         {},
         [](auto& e, double) {
             EXPECT_FALSE(e.selection());
             EXPECT_TRUE(e.selectedClipID());
             EXPECT_EQ(e.selectedTrackIDs().size(), 1u);
         }},
        {S::soloSelection,
         0,
         selectFirstClip,
         {},
         [](auto& e, double) { EXPECT_EQ(e.soloedTrackIDs().size(), 1u); }},
        {S::toggleSnap, 0, nothing, {}, [](auto& e, double) { EXPECT_TRUE(e.isSnapEnabled()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TimelineShortcuts::rawValue(c.action) + " nudge " + std::to_string(c.nudge));
        // All rows share one test body, so the framework does not reset anything between them.
        // What a row may leave behind, such as following switched off or looping switched on, is
        // undone here before SetUp builds the lanes again.
        TearDown();
        engine->clearTracks();
        engine->setMarkers({});
        engine->stop();
        engine->setFollowingPlayhead(true);
        // Looping is changed by a toggle, so its state is read first; an unconditional call would
        // switch it on after most rows.
        if (engine->isLooping()) engine->toggleLooping();
        SetUp();
        c.before(*engine);
        // Copies taken after the preparation, so that only the effect of the action itself is
        // compared.
        const auto tracksBefore = engine->tracks();
        const auto markersBefore = engine->markers();
        // Drops what the preparation caused, for example the play before the second playPause row
        // or the seek to 1.8.
        player->calls.clear();
        engine->perform(c.action, c.nudge);
        std::erase_if(player->calls,
                      [](const std::string& call) { return call == "setTracks" || call == "setGains"; });
        EXPECT_EQ(player->calls, c.playerCalls);
        EXPECT_EQ(engine->isPlaying(), player->isPlaying()) << "read back from the player";
        c.check(*engine, playhead());
        // Actions that may change lanes are exempt from the comparison; the others, zooming and
        // soloing included, must leave them equal.
        const bool touchesLanes = c.action == S::deleteClip || c.action == S::splitAtPlayhead ||
                                  c.action == S::trimLeadingSilence || c.action == S::trimTrailingSilence;
        if (!touchesLanes) {
            EXPECT_EQ(engine->tracks(), tracksBefore);
        }
        const bool touchesMarkers = c.action == S::addMarker || c.action == S::deleteNearestMarker;
        if (!touchesMarkers) {
            EXPECT_EQ(engine->markers(), markersBefore);
        }
    }
}

// The engine's own flag is still false while the player runs, so playPause sends play a second
// time and not pause. Afterwards the flag is true.
TEST_F(MultiTrackEngineShortcuts, PlayPauseGoesByThePublishedFlagAlone) {
    player->play(); // behind the engine's back
    ASSERT_TRUE(player->isPlaying());
    ASSERT_FALSE(engine->isPlaying());
    // Removes the direct play call, so the one found below can only come from the engine.
    player->calls.clear();
    engine->perform(S::playPause, 0);
    EXPECT_EQ(player->calls, (std::vector<std::string>{"play"}));
    EXPECT_TRUE(engine->isPlaying());
}

} // namespace
