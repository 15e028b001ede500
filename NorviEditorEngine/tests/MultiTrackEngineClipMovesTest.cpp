/*
 * Exercises edits that reach across lanes: deleting clips and whole lanes, moving a clip to
 * another lane, and flattening the lanes into a list of clips that carry their lane's mix. Tests
 * start from four equal lanes with an empty history, and add extra clips by way of a temporary
 * lane that disappears once its only clip has moved away. Results are read from the tracks, the
 * selection, the mix, the player's calls and the undo stack, the last after settling so that the
 * deferred commit has run.
 */
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include <gtest/gtest.h>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;

namespace {

// Lanes A, B, C, D: one clip each, 0-2 s, from the fixture.
class MultiTrackEngineClipMoves : public EngineTest {
protected:
    // The history and the call list are emptied last, so a test counts only its own edits.
    void SetUp() override {
        EngineTest::SetUp();
        lanes = addLanes({"A", "B", "C", "D"});
        engine->clearUndoHistory();
        settle();
        player->calls.clear();
    }
    // Takes a position in the current track list and returns that lane's first clip. After a lane
    // has gone, positions shift and no longer match the indices of the ids in lanes.
    kadro::Uuid clipOf(std::size_t lane) const { return engine->tracks()[lane].clips[0].id; }
    // A 1 s clip cut from the fixture's tone, added to lane `lane` at `start` through a move from a new lane.
    kadro::Uuid clipAt(std::size_t lane, double start) {
        // Reuses the tone file the fixture made for the four lanes.
        const auto file = folder.path() / "tone.wav";
        run(engine->addTracks(
            {{"extra", {"cat", 0x336699}, {{kadro::Uuid::random(), file, start, 0, 1.0, {}}}}}));
        const auto id = engine->tracks().back().clips[0].id;
        // The extra lane loses its only clip here and goes with it, so the lane count stays at
        // four. The target must be free for the whole second from start, or the move is refused
        // and this check fails.
        EXPECT_TRUE(engine->moveClip(id, engine->tracks()[lane].id));
        // Drops the history of the setup but not the player's calls; a test that checks calls
        // clears them itself.
        engine->clearUndoHistory();
        settle();
        return id;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& t : engine->tracks())
            out.push_back(t.name);
        return out;
    }

    // Ids in the order A to D, taken once in SetUp. They still name the same lanes after others
    // are removed.
    std::vector<kadro::Uuid> lanes;
};

// Gives lane B a selection, a mute, a solo and a fader level, with a solo on C and a mute on D
// beside them. Deleting B's clip must remove just B's share, and one undo must bring the lane back
// along with its mix.
TEST_F(MultiTrackEngineClipMoves, DeletingALanesLastClipTakesTheLaneAndItsStateInOneUndoStep) {
    engine->selectClip(clipOf(1));
    engine->toggleMute(lanes[1]);
    engine->toggleSolo(lanes[2]);
    engine->toggleSolo(lanes[1]); // solo takes the mute off; mute again below
    engine->toggleMute(lanes[1]);
    engine->setFaderDB(-6, lanes[1]);
    engine->toggleMute(lanes[3]);
    engine->clearUndoHistory();
    settle();
    const auto before = engine->tracks();
    const auto version = engine->orderVersion();
    player->calls.clear();

    engine->deleteClip(clipOf(1));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "D"}));
    // C has moved up from position 2, and its stored index must follow.
    EXPECT_EQ(engine->tracks()[1].index, 1);
    EXPECT_FALSE(engine->selectedTrackID());
    EXPECT_TRUE(engine->selectedTrackIDs().empty());
    EXPECT_FALSE(engine->selectedClipID());
    // Only D's mute is left, and on the next line only C's solo.
    EXPECT_EQ(engine->mutedTrackIDs(), MultiTrackEngine::UuidSet{lanes[3]});
    EXPECT_EQ(engine->soloedTrackIDs(), MultiTrackEngine::UuidSet{lanes[2]});
    EXPECT_FALSE(engine->faderDB().contains(lanes[1]));
    EXPECT_EQ(engine->orderVersion(), version + 1);
    // Only the last call is pinned down; what comes before it is left open.
    EXPECT_EQ(player->calls.back(), "setGains");
    EXPECT_EQ(player->lastTracks.size(), 3u);
    settle();
    ASSERT_EQ(engine->history().undoStack().size(), 1u);
    engine->undo();
    EXPECT_EQ(engine->tracks(), before);
    EXPECT_TRUE(engine->mutedTrackIDs().contains(lanes[1]));
    EXPECT_EQ(engine->faderDB().at(lanes[1]), -6.0f);
}

TEST_F(MultiTrackEngineClipMoves, DeletingKeepsOrClearsTheSelectedClip) {
    // Lane A now holds 0-2 and 3-4, so deleting the second clip leaves the lane in place.
    const auto second = clipAt(0, 3);
    engine->selectClip(clipOf(1));
    engine->deleteClip(second);
    EXPECT_EQ(engine->selectedClipID(), clipOf(1)) << "another clip was deleted";
    EXPECT_EQ(engine->tracks()[0].clips.size(), 1u);
    engine->deleteClip(kadro::Uuid::random());
    EXPECT_EQ(engine->tracks().size(), 4u);

    engine->laneSelection().clickTrack(lanes[2], true, false); // lanes B, C and D selected beside the clip
    engine->laneSelection().clickTrack(lanes[3], true, false);
    // With a clip and several lanes selected, the clip takes precedence. B goes because that was
    // its only clip, while C and D stay although they were selected too.
    engine->deleteSelection();
    EXPECT_FALSE(engine->selectedClipID()) << "the selected clip was deleted";
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "D"})) << "only the clip's lane went";
}

TEST_F(MultiTrackEngineClipMoves, DeletingSelectedLanesUndoesInOneStep) {
    const auto before = engine->tracks();
    engine->laneSelection().clickTrack(lanes[0], false, false);
    engine->laneSelection().clickTrack(lanes[2], true, false);
    engine->laneSelection().clickTrack(lanes[3], true, false);
    // No clip is selected here, so the selected lanes themselves go, all three in a single undo
    // step.
    engine->deleteSelection();
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
    settle();
    ASSERT_EQ(engine->history().undoStack().size(), 1u);
    engine->undo();
    EXPECT_EQ(engine->tracks(), before);

    // Undo also brings back the selection from before the deletion, so it has to be cleared to
    // reach the case with nothing selected.
    engine->selectTrack(std::nullopt);
    player->calls.clear();
    engine->deleteSelection();
    EXPECT_EQ(engine->tracks().size(), 4u) << "nothing selected";
    EXPECT_TRUE(player->calls.empty());
}

TEST_F(MultiTrackEngineClipMoves, RefusedMovesChangeNothing) {
    const auto blocker = clipAt(1, 3); // B: 0-2 and 3-4
    // Spans 3.5-4.5 and so runs into B's 3-4 clip for half a second.
    const auto moving = clipAt(0, 3.5);
    const auto before = engine->tracks();
    const auto version = engine->orderVersion();
    // Both clipAt calls have left entries in the list.
    player->calls.clear();
    EXPECT_FALSE(engine->moveClip(moving, lanes[1])) << "overlaps 3-4";
    EXPECT_FALSE(engine->moveClip(moving, lanes[0])) << "its own lane";
    EXPECT_FALSE(engine->moveClip(moving, kadro::Uuid::random())) << "no such lane";
    EXPECT_FALSE(engine->moveClip(kadro::Uuid::random(), lanes[1])) << "no such clip";
    EXPECT_FALSE(engine->moveClip(clipOf(2), lanes[1])) << "0-2 against 0-2";
    settle();
    EXPECT_EQ(engine->tracks(), before);
    EXPECT_EQ(engine->orderVersion(), version);
    EXPECT_TRUE(player->calls.empty());
    EXPECT_TRUE(engine->history().undoStack().empty());
    (void)blocker;
}

TEST_F(MultiTrackEngineClipMoves, AMoveFindsItsPlaceByStartAndTheSelectionFollows) {
    const auto late = clipAt(3, 5);     // D: 0-2, 5-6
    const auto touching = clipAt(2, 2); // C: 0-2, 2-3; it touches D's first clip only at 2
    const auto before = engine->tracks();
    engine->laneSelection().clickTrack(lanes[0], false, false);
    engine->laneSelection().clickTrack(lanes[1], true, false);
    // Selecting the clip replaces the two selected lanes with the clip's own lane, C, which the
    // move then has to carry over to D.
    engine->selectClip(touching);
    engine->toggleMute(lanes[2]);
    engine->clearUndoHistory();
    settle();
    // The clip spans 2-3 and D is taken at 0-2 and 5-6. Sharing the instant 2 does not count as an
    // overlap, so the move is accepted.
    EXPECT_TRUE(engine->moveClip(touching, lanes[3]));
    const auto& d = engine->tracks()[3].clips;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].id, touching) << "between 0-2 and 5-6";
    EXPECT_EQ(d[1].startTime, 2.0);
    EXPECT_EQ(d[2].id, late);
    EXPECT_EQ(engine->selectedTrackID(), lanes[3]);
    EXPECT_EQ(engine->selectedTrackIDs(), MultiTrackEngine::UuidSet{lanes[3]});

    const auto file = folder.path() / "tone.wav";
    run(engine->addTracks({{"E", {"cat", 0x336699}, {{kadro::Uuid::random(), file, 3, 0, 1.0, {}}}}}));
    // Lane and clip ids are saved now because the lane no longer exists after the move.
    const auto e = engine->tracks().back().id;
    const auto onlyClip = engine->tracks().back().clips[0].id;
    const auto version = engine->orderVersion();
    EXPECT_TRUE(engine->moveClip(onlyClip, lanes[1])) << "E's only clip goes to B";
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Moving the clip and dropping the emptied lane raise the version once, not twice.
    EXPECT_EQ(engine->orderVersion(), version + 1);
    EXPECT_EQ(engine->tracks()[1].clips[1].id, onlyClip);
    EXPECT_EQ(engine->tracks()[1].clips[1].startTime, 3.0);
    // The peaks kept for the vanished lane must go with it.
    EXPECT_FALSE(engine->lanePeaks().levels().contains(e));
    EXPECT_EQ(player->lastTracks.size(), 4u);
    settle();
    ASSERT_FALSE(engine->history().undoStack().empty());
    engine->undo();
    EXPECT_EQ(engine->tracks().size(), 5u) << "the move and its lane's removal are one step";
}

// Clips come out lane by lane and by start within a lane: positions 0 and 1 belong to A, position
// 2 to B.
TEST_F(MultiTrackEngineClipMoves, ResolvedClipsCarryTheirLanesMix) {
    EXPECT_TRUE(engine->resolvedClips().size() == 4u);
    const auto second = clipAt(0, 3);
    engine->toggleMute(lanes[0]);
    engine->setFaderDB(-6, lanes[0]);
    engine->toggleSolo(lanes[1]);
    const auto clips = engine->resolvedClips();
    ASSERT_EQ(clips.size(), 5u);
    EXPECT_EQ(clips[1].id(), second);
    EXPECT_EQ(clips[1].trackID, lanes[0]);
    EXPECT_EQ(clips[1].trackName, "A");
    EXPECT_DOUBLE_EQ(clips[1].endTime(), 4.0);
    EXPECT_TRUE(clips[0].isMuted);
    // -6 dB is 10^(-6/20), about 0.501. The lane is muted as well, yet the volume still shows the
    // fader: mute is reported separately and does not turn it to 0.
    EXPECT_NEAR(clips[0].volume, 0.501, 1e-3);
    EXPECT_FALSE(clips[2].isMuted);
    EXPECT_TRUE(clips[2].isSoloed);
    // No fader was set on B, which gives full volume.
    EXPECT_EQ(clips[2].volume, 1.0f);
    engine->clearTracks();
    EXPECT_TRUE(engine->resolvedClips().empty());
}

} // namespace
