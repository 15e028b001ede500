/*
 * Covers lane and clip selection, the time range, markers, lane removal and the undo history on
 * seven equal lanes. Edits are collected and recorded by a deferred commit, so edits made without
 * a pass between them share one undo step, and a pass separates them. Fader moves can still merge
 * after a commit, depending on the lane and the time since the last move, which is why the tests
 * drive the clock by hand. Undo, redo and closing the outermost group do not wait for a pass.
 */
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;
using namespace std::chrono_literals;

namespace {

using Ids = std::vector<kadro::Uuid>;

class MultiTrackEngineEditing : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The history is not cleared here, so adding the lanes counts as the first undo step in
        // the totals below.
        lanes = addLanes({"L0", "L1", "L2", "L3", "L4", "L5", "L6"});
        player->calls.clear();
    }
    // Maps positions in the SetUp order to ids, so expected sets stay right after lanes are
    // removed.
    MultiTrackEngine::UuidSet laneSet(const std::vector<int>& positions) {
        MultiTrackEngine::UuidSet set;
        for (int p : positions)
            set.insert(lanes[std::size_t(p)]);
        return set;
    }
    // Uses the current track order, unlike laneSet, so positions shift once a lane is gone.
    kadro::Uuid clipOf(int lane) { return engine->tracks()[std::size_t(lane)].clips[0].id; }
    // Lets the deferred commit run and the clock move on.
    void pass(kadro::Duration wait = 0s) {
        // Commits first and advances afterwards: the wait then lies between this step and the next
        // edit, which is what decides whether fader moves merge.
        settle();
        clock->advance(wait);
    }

    Ids lanes;
};

} // namespace

// The table is one continuous session: a row starts from the selection and anchor the row above
// left, so inserting or reordering rows changes the expected results further down.
TEST_F(MultiTrackEngineEditing, ClickRules) {
    enum Kind { track, clip };
    struct Click {
        Kind kind;
        int lane;
        bool command, shift;
        std::vector<int> selected;
        int anchor; // -1: none
        bool clipSelected;
    };
    // A shift click replaces the selection with the range between anchor and target and keeps the
    // anchor: from 4, a click on 1 gives 1-4 and a click on 6 then gives 4-6, dropping 1-3. A
    // command click toggles one lane. Adding makes that lane the anchor; taking out the anchor
    // lane passes it to one still selected, here from 2 to 4.
    const std::vector<Click> clicks{
        {track, 4, false, true, {4}, 4, false},          // shift without an anchor: a plain selection
        {track, 1, false, true, {1, 2, 3, 4}, 4, false}, // the range from the anchor
        {track, 6, false, true, {4, 5, 6}, 4, false},    // again from the same anchor
        {track, 2, true, false, {2, 4, 5, 6}, 2, false}, // command adds and anchors
        {track, 2, true, true, {4, 5, 6}, 4, false},     // command wins over shift; the anchor moves on
        {clip, 1, false, false, {1}, 1, true},           // a plain clip click collapses to its lane
        {clip, 3, true, false, {1, 3}, 3, false},        // command: clip cleared, lane toggled
        {clip, 5, false, true, {3, 4, 5}, 3, false},     // shift: the range to the clip's lane
        {track, 0, false, false, {0}, 0, false},
        {track, 0, true, false, {}, -1, false}, // the only lane toggled off
    };
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        const auto& c = clicks[i];
        // Lane clicks go straight to the lane selection, while clip clicks go through the engine,
        // which has the selected clip to update as well.
        if (c.kind == track)
            engine->laneSelection().clickTrack(lanes[std::size_t(c.lane)], c.command, c.shift);
        else
            engine->clickClip(clipOf(c.lane), c.command, c.shift);
        EXPECT_EQ(engine->selectedTrackIDs(), laneSet(c.selected)) << "click " << i;
        EXPECT_EQ(engine->selectedTrackID(),
                  c.anchor < 0 ? std::nullopt : std::optional(lanes[std::size_t(c.anchor)]))
            << "click " << i;
        EXPECT_EQ(engine->selectedClipID().has_value(), c.clipSelected) << "click " << i;
    }
}

TEST_F(MultiTrackEngineEditing, SelectionLogLinesAndQuietCases) {
    kadro::testing::LogCapture capture;
    engine->selectTrack(lanes[1]);
    engine->laneSelection().clickTrack(lanes[3], true, false);
    engine->selectTrackRange(kadro::Uuid::random()); // no such lane: nothing, not logged
    const auto unknownClip = kadro::Uuid::random();
    // The click is logged although no lane holds the clip, but the lanes selected before stay as
    // they are.
    engine->clickClip(unknownClip, true, false);
    EXPECT_EQ(engine->selectedTrackIDs(), laneSet({1, 3}));
    // The id is taken over without a check that such a clip exists; with no lane to collapse to,
    // the lane selection is left alone.
    engine->selectClip(unknownClip);
    EXPECT_EQ(engine->selectedClipID(), unknownClip);
    EXPECT_EQ(engine->selectedTrackIDs(), laneSet({1, 3}));
    engine->selectTrack(std::nullopt);
    EXPECT_EQ(engine->selectedClipID(), unknownClip) << "the clip selection stays";
    // Compares the whole list in order, so an extra line from selectTrackRange or selectClip would
    // fail it too.
    EXPECT_EQ(capture.messages("", "selection"),
              (std::vector<std::string>{"selectTrack(replace) → selected=1 [L1] anchor=L1",
                                        "toggleTrackSelection(⌘) → selected=2 [L1|L3] anchor=L3",
                                        "clickClip command=true shift=false",
                                        "selectTrack(replace) → selected=0 [] anchor=nil"}));
}

TEST_F(MultiTrackEngineEditing, RangeSelectionSnapsAndStaysOnTheTimeline) {
    engine->setSnapInterval(0.5);
    // The ends may come in either order. On the 0.5 s grid 1.7 is 3.4 steps and becomes 1.5, and
    // 1.1 is 2.2 steps and becomes 1.0.
    engine->selectRange(1.7, 1.1);
    EXPECT_EQ(engine->selection(), TimeRange(1.0, 1.5));
    // 1.25 is exactly 2.5 steps and goes up to 1.5; 0.2 is 0.4 steps and goes to 0.
    engine->selectRange(1.25, 0.2);
    EXPECT_EQ(engine->selection(), TimeRange(0.0, 1.5)) << "halves away from zero";
    engine->selectRange(-3, 9);
    EXPECT_EQ(engine->selection(), TimeRange(0, 2)) << "the lanes end at 2 s";
    engine->setSnapEnabled(false);
    engine->selectRange(1.3, 1.3);
    EXPECT_EQ(engine->selection(), TimeRange(1.3, 1.3)) << "a zero-length range still selects";
    engine->selectTrack(lanes[0]);
    // Clears the time range only; the selected lane remains.
    engine->clearSelection();
    EXPECT_FALSE(engine->selection());
    EXPECT_EQ(engine->selectedTrackID(), lanes[0]);
    engine->clearTracks();
    // Without clips the timeline ends at 0, so both ends are pulled back to 0.
    engine->selectRange(1, 3);
    EXPECT_EQ(engine->selection(), TimeRange(0, 0)) << "no clips";
}

TEST_F(MultiTrackEngineEditing, RemovingLanesTakesTheirSelectionAndMix) {
    engine->laneSelection().clickTrack(lanes[2], false, false);
    engine->laneSelection().clickTrack(lanes[4], true, false);
    engine->laneSelection().clickTrack(lanes[5], true, false); // anchor
    engine->selectClip(clipOf(2));                             // collapses to lane 2
    // Command clicks on lanes add to the selection without dropping the selected clip, so the clip
    // in lane 2 is still selected beside lanes 4 and 5.
    engine->laneSelection().clickTrack(lanes[4], true, false);
    engine->laneSelection().clickTrack(lanes[5], true, false);
    engine->toggleMute(lanes[6]);
    engine->toggleSolo(lanes[5]);
    engine->setFaderDB(-12, lanes[5]);
    // Commits the mute, solo and fader changes as one step of their own, apart from the removals
    // below.
    pass();

    engine->removeTrack(lanes[5]);
    // Removing the anchor lane leaves no anchor at all, whereas toggling it off with a command
    // click hands it to another lane.
    EXPECT_FALSE(engine->selectedTrackID()) << "the anchor does not move";
    EXPECT_EQ(engine->selectedTrackIDs(), laneSet({2, 4}));
    EXPECT_TRUE(engine->selectedClipID()) << "a clip on another lane stays selected";
    EXPECT_FALSE(engine->soloedTrackIDs().contains(lanes[5]));
    EXPECT_FALSE(engine->faderDB().contains(lanes[5]));
    EXPECT_FALSE(engine->lanePeaks().levels().contains(lanes[5]));
    engine->removeTrack(lanes[2]);
    EXPECT_FALSE(engine->selectedClipID()) << "its lane went";
    pass();
    // The three steps are the added lanes, the mix changes, and both removals together, as no pass
    // lies between them.
    ASSERT_EQ(engine->history().undoStack().size(), 3u);
    EXPECT_EQ(engine->undoActionName(), "Edit Timeline");

    // Takes back both removals at once, with the lanes' mix, selection and peaks.
    engine->undo();
    EXPECT_EQ(engine->tracks().size(), 7u);
    EXPECT_TRUE(engine->soloedTrackIDs().contains(lanes[5]));
    EXPECT_EQ(engine->mix().faderDBFor(lanes[5]), -12);
    EXPECT_EQ(engine->selectedTrackID(), lanes[5]) << "the selection from before the removal";
    EXPECT_EQ(engine->lanePeaks().levels().size(), 7u);

    const auto version = engine->orderVersion();
    const auto steps = engine->history().undoStack().size();
    player->calls.clear();
    // An unknown lane must leave no trace: no player call, no new version, no step, and the redo
    // step from the undo above still in place.
    engine->removeTrack(kadro::Uuid::random());
    pass();
    EXPECT_TRUE(player->calls.empty());
    EXPECT_EQ(engine->orderVersion(), version);
    EXPECT_EQ(engine->history().undoStack().size(), steps);
    EXPECT_EQ(engine->history().redoStack().size(), 1u);
}

TEST_F(MultiTrackEngineEditing, Markers) {
    // Times are limited to the timeline, 0 to 2 s, and the list is kept in time order: -4, 50, 1
    // and 1 become 0, 1, 1 and 2. Two markers may share a time.
    engine->addMarker(-4);
    engine->addMarker(50);
    engine->addMarker(1);
    engine->addMarker(1);
    // A copy, because its ids are needed after later edits have changed the engine's list.
    const auto list = engine->markers();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].time, 0);
    EXPECT_EQ(list[3].time, 2) << "past the last clip end: at that end";
    EXPECT_EQ(list[1].time, 1);
    EXPECT_EQ(list[2].time, 1);
    EXPECT_EQ(list[2].name, "");
    // The search is strict: a marker exactly at the given time is neither next nor previous.
    EXPECT_EQ(engine->nextMarkerTime(1), 2) << "both markers at 1 s skipped";
    EXPECT_EQ(engine->previousMarkerTime(1), 0);
    EXPECT_FALSE(engine->nextMarkerTime(2));
    pass();
    EXPECT_EQ(engine->undoActionName(), "Marker");
    EXPECT_EQ(engine->history().undoStack().size(), 2u) << "the lanes, then one step for the four markers";

    // The two markers at 1 s are 0.4 away and the one at 2 s is 0.6 away. Of the pair the earlier
    // in the list goes, so the second moves up to position 1.
    engine->removeNearestMarker(1.4);
    EXPECT_EQ(engine->markers().size(), 3u);
    EXPECT_EQ(engine->markers()[1].id, list[2].id) << "a tie goes to the earlier one";
    // There is no distance limit: even from 100 s the marker at 2 s is removed.
    engine->removeNearestMarker(100);
    EXPECT_EQ(engine->markers().back().time, 1);
    engine->markerEdits().rename(list[0].id, "Top");
    EXPECT_EQ(engine->markers()[0], (Marker{list[0].id, 0, "Top"}));
    pass();
    const auto steps = engine->history().undoStack().size();

    int published = 0;
    // Subscribing does not report the current value, so the count starts at 0 and rises only with
    // later assignments.
    engine->markers.subscribe([&](const std::vector<Marker>&) { ++published; });
    engine->markerEdits().rename(kadro::Uuid::random(), "x");
    EXPECT_EQ(published, 0) << "no such marker: not assigned";
    // Removing an unknown id and renaming to the same name both assign the list again, which gives
    // the two notifications. The contents are equal, so no undo step is recorded.
    engine->markerEdits().remove(kadro::Uuid::random());
    engine->markerEdits().rename(list[0].id, "Top");
    pass();
    EXPECT_EQ(published, 2);
    EXPECT_EQ(engine->history().undoStack().size(), steps) << "nothing changed: no step";

    engine->markerEdits().clear();
    EXPECT_FALSE(engine->nextMarkerTime(-1));
    EXPECT_FALSE(engine->previousMarkerTime(10));
    pass();
    published = 0;
    engine->removeNearestMarker(0);
    engine->markerEdits().clear();
    pass();
    EXPECT_EQ(published, 1) << "an empty list is cleared again, removal assigns nothing";
    // The one extra step comes from the first clear; clearing an empty list publishes but records
    // nothing.
    EXPECT_EQ(engine->history().undoStack().size(), steps + 1);
    engine->removeTrack(lanes[0]);
    engine->clearTracks();
    engine->undo();
    EXPECT_TRUE(engine->markers().empty()) << "lanes leave markers alone";
}

TEST_F(MultiTrackEngineEditing, FaderMovesMergeWithinThreeQuartersOfASecond) {
    // Moves the clock well away from the setup.
    pass(10s);
    const auto steps = engine->history().undoStack().size();
    // Ten moves with 0.5 s between them span 4.5 s and still form one step, so the pause is
    // measured from the latest move and not from the first.
    for (int i = 0; i < 10; ++i) {
        engine->setFaderDB(float(-i), lanes[0]);
        pass(500ms);
    }
    EXPECT_EQ(engine->history().undoStack().size(), steps + 1);
    EXPECT_EQ(engine->undoActionName(), "Fader");
    pass(750ms);
    engine->setFaderDB(-20, lanes[0]);
    pass();
    EXPECT_EQ(engine->history().undoStack().size(), steps + 2) << "a pause of 0.75 s starts a new step";
    // The clock has not moved since the last fader change, so it is the different lane alone that
    // prevents a merge.
    engine->setFaderDB(-3, lanes[1]);
    pass();
    EXPECT_EQ(engine->history().undoStack().size(), steps + 3) << "another lane starts a new step";

    engine->addMarker(1);
    pass();
    // Takes back the marker, which becomes the redo step.
    engine->undo(); // the fader step of lane 1 is the newest again, with a redo step above it
    int readOuts = 0;
    engine->canUndo.subscribe([&](const bool&) { ++readOuts; });
    engine->setFaderDB(-4, lanes[1]);
    pass();
    EXPECT_EQ(engine->history().undoStack().size(), steps + 3) << "merged";
    EXPECT_EQ(engine->history().redoStack().size(), 1u) << "a merge keeps the redo stack";
    EXPECT_EQ(readOuts, 0) << "and republishes nothing";

    // Three steps go in turn: lane 1's moves, the -20 on lane 0, then the run of ten. After that
    // lane 0 has no fader entry at all, rather than one at 0.
    engine->undo();
    engine->undo();
    engine->undo();
    EXPECT_FALSE(engine->faderDB().contains(lanes[0])) << "back before the first move";
}

TEST_F(MultiTrackEngineEditing, HistoryBoundsOrderAndRestores) {
    pass();
    // With the lane step this makes 71 steps, of which the oldest 7 are dropped. The pass after a
    // marker is what keeps the steps apart, and although the clock stands still they do not merge
    // as fader moves would.
    for (int i = 0; i < 70; ++i) {
        engine->addMarker(0.01 * i);
        pass();
    }
    EXPECT_EQ(engine->history().undoStack().size(), 64u) << "the oldest go";
    EXPECT_EQ(engine->undoActionName(), "Marker");

    engine->selectTrack(lanes[3]);
    engine->toggleMute(lanes[0]);
    engine->selectTrack(lanes[5]);
    // The selection changed from lane 3 to lane 5 after the mute. Undo goes back to 3, the
    // selection held when the mute was made, and redo goes to 5, the one held when undo was
    // called. The choice of lane 1 in between is lost.
    engine->undo(); // before the deferred commit: committed, then undone
    EXPECT_FALSE(engine->hasAnyMute());
    EXPECT_EQ(engine->selectedTrackID(), lanes[3]) << "the selection when the step was taken";
    EXPECT_EQ(engine->redoActionName(), "Mute / Solo");
    engine->selectTrack(lanes[1]);
    engine->redo();
    EXPECT_TRUE(engine->hasAnyMute());
    EXPECT_EQ(engine->selectedTrackID(), lanes[5]) << "the state at the moment of the undo";
    settle();

    // Tempo, grid and playhead are not part of an undo step: the undo below takes the mute off
    // again and leaves these three as set.
    engine->setBPM(97);
    engine->setSnapInterval(0.1);
    engine->seek(1);
    engine->undo();
    EXPECT_EQ(engine->tempo().bpm(), 97);
    EXPECT_EQ(engine->snapInterval(), 0.1);
    EXPECT_EQ(player->seeks.back(), 1) << "undo moves no playhead";

    // Empties the undo stack, so the next undo has nothing to act on.
    while (engine->canUndo())
        engine->undo();
    int announced = 0;
    engine->canUndo.subscribe([&](const bool&) { ++announced; });
    engine->undo();
    EXPECT_EQ(announced, 0) << "nothing to undo: nothing announced";
    while (engine->canRedo())
        engine->redo();
    // The redo loop may have changed canUndo and been counted, so the count starts over.
    announced = 0;
    engine->redo();
    EXPECT_EQ(announced, 0);
}

TEST_F(MultiTrackEngineEditing, GroupsAndTheSwitch) {
    pass();
    // Groups nest. Until the outermost one is closed, edits gather in a single pending step, even
    // across passes, and that step takes the outer group's name.
    engine->beginUndoGroup("Outer");
    engine->beginUndoGroup("Inner");
    engine->toggleMute(lanes[0]);
    pass();
    engine->addMarker(1);
    pass();
    // Closes only the inner group, so the pass after it commits nothing.
    engine->endUndoGroup();
    pass();
    EXPECT_NE(engine->undoActionName(), "Outer") << "still open";
    engine->toggleSolo(lanes[1]);
    // The newest committed step here is the adding of the lanes in SetUp; redo puts it back before
    // the group is closed.
    engine->undo(); // the group's step stays pending; the newest committed one goes
    EXPECT_TRUE(engine->history().hasPending());
    engine->redo();
    // Closing the outer group commits at once, without a pass.
    engine->endUndoGroup();
    EXPECT_EQ(engine->undoActionName(), "Outer");
    const auto steps = engine->history().undoStack().size();
    engine->endUndoGroup();
    pass();
    EXPECT_EQ(engine->history().undoStack().size(), steps) << "no group open: nothing";

    std::vector<bool> canUndo;
    engine->canUndo.subscribe([&](const bool& value) { canUndo.push_back(value); });
    // Switching undo off empties the history and announces the change once. Edits made meanwhile
    // still take effect but are not recorded.
    engine->setUndoEnabled(false);
    EXPECT_EQ(canUndo, std::vector<bool>{false});
    EXPECT_TRUE(engine->history().undoStack().empty());
    engine->toggleMute(lanes[2]);
    engine->removeTrack(lanes[3]);
    pass();
    EXPECT_TRUE(engine->history().undoStack().empty());
    engine->setUndoEnabled(true);
    // Only this change is recorded; the mute and the lane removal made while undo was off do not
    // turn up as steps later.
    engine->toggleMute(lanes[2]);
    pass();
    EXPECT_EQ(engine->history().undoStack().size(), 1u) << "from an empty history";
}
