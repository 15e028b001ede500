// The engine project adapter over the real engine and project manager: adopting, patching in place,
// adding lanes and rebuilding, with the project changing under a running load.
#include "Kadro2PanelUI/tests/TimelineBridgeFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::ProjectSketch;

// Tests build a project with sketchOf() or speechPair(), bring it in with adopt() and remember the
// lane IDs. They then change the sketch, load it again and wait with quiesce(). Lane IDs are the
// main evidence: unchanged IDs mean the lanes were patched in place, new ones mean they were built
// again.
class EngineProjectAdapterTest : public testing::TimelineBridgeTest {
protected:
    // Tracks "T0".."Tn-1" (speech), each with one clip of the tone at `i` seconds.
    ProjectSketch sketchOf(int tracks) {
        ProjectSketch s;
        for (int i = 0; i < tracks; ++i) {
            const auto t = s.track("T" + std::to_string(i), ClipCategory::speech);
            playing(s, t, file, std::int64_t(i) * 48000);
        }
        return s;
    }
    // Speech tracks "A" and "B" of `s`, each with one clip of the tone: A's at `aAt`, B's at `bAt`.
    std::pair<EntityID<Track>, EntityID<Track>> speechPair(ProjectSketch& s, std::int64_t aAt, std::int64_t bAt,
                                                           std::int64_t length) {
        const auto a = s.track("A", ClipCategory::speech);
        const auto b = s.track("B", ClipCategory::speech);
        // The two positions and the length decide whether the clips would collide if they traded
        // lanes, which the swap tests depend on.
        playing(s, a, file, aAt, length);
        playing(s, b, file, bAt, length);
        return {a, b};
    }
    // Loads `project` and makes the adapter over it; its lanes' IDs.
    std::vector<Uuid> adopt(const Project& project) {
        // The project is loaded first so that the adapter finds it on creation. The lane IDs are
        // read straight afterwards, so makeAdapter() must have brought the lanes in by then.
        load(project);
        makeAdapter();
        return laneIDs();
    }
    void SetUp() override {
        TimelineBridgeTest::SetUp();
        file = tone("tone.wav");
    }
    std::filesystem::path file;
};

TEST_F(EngineProjectAdapterTest, AdoptsTheDisplayedProjectAndClearsWithIt) {
    auto s = sketchOf(2);
    load(s.project);
    makeAdapter();
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"T0", "T1"}));
    EXPECT_EQ(laneTracks(), (std::vector<EntityID<Track>>{s.project.tracks[0].id, s.project.tracks[1].id}));
    ASSERT_TRUE(adapter->plan());
    EXPECT_EQ(adapter->plan()->lanes.size(), 2u);
    EXPECT_EQ(adapter->laneCount(), 2);
    // The adapter maps tracks to lanes and back, because a lane has an ID of its own. Clips need
    // no such map: the engine's clip carries the project's clip ID.
    EXPECT_EQ(adapter->lane(s.project.tracks[1].id), laneIDs()[1]);
    EXPECT_EQ(bridgeEngine->tracks()[0].clips[0].id, s.project.tracks[0].clips[0].clipID.rawValue);

    const auto ids = laneIDs();
    load(s.project); // the same project again: nothing to do
    quiesce();
    // A rebuild would have produced the same names under new IDs, so comparing IDs is the stricter
    // check.
    EXPECT_EQ(laneIDs(), ids);

    // Closing has to clear the lanes, the plan and the mapping together; an old lane ID must no
    // longer lead to a track.
    manager.close();
    quiesce();
    EXPECT_TRUE(bridgeEngine->tracks().empty());
    EXPECT_FALSE(adapter->plan());
    EXPECT_EQ(adapter->laneCount(), 0);
    EXPECT_EQ(adapter->trackID(ids[0]), std::nullopt);
}

TEST_F(EngineProjectAdapterTest, AnEmptyPlanIsAdoptedAsAPlanWithoutLanes) {
    ProjectSketch s;
    s.track("Empty", ClipCategory::speech);
    load(s.project);
    makeAdapter();
    // A plan without lanes is not the same as no plan, which is what the adapter reports after the
    // project is closed. The assertion also guards the access in the next line.
    ASSERT_TRUE(adapter->plan());
    EXPECT_TRUE(adapter->plan()->lanes.empty());
}

TEST_F(EngineProjectAdapterTest, PatchesOrderAndCategoryInPlaceKeepingTheSelection) {
    auto s = sketchOf(3);
    const auto ids = adopt(s.project);
    bridgeEngine->selectTrack(ids[0]);
    // Both lanes are now selected and the one toggled last, T1, is the primary one. The patch has
    // to preserve the set as well as that distinction.
    bridgeEngine->toggleTrackSelection(ids[1]);

    // The order becomes T2, T1, T0, so the same three IDs are expected back in reverse.
    std::swap(s.project.tracks[0], s.project.tracks[2]);
    s.project.tracks[1].category = ClipCategory::music; // T1, one of the two selected lanes
    load(s.project);
    quiesce();
    EXPECT_EQ(laneIDs(), (std::vector<Uuid>{ids[2], ids[1], ids[0]}));
    EXPECT_EQ(bridgeEngine->tracks()[1].category.name, settings.name(ClipCategory::music));
    // T0 is now last and still selected together with T1. Its category must stay speech, so a
    // change meant for one selected lane may not spread to the rest of the selection.
    EXPECT_EQ(bridgeEngine->tracks()[2].category.name, settings.name(ClipCategory::speech));
    EXPECT_EQ(bridgeEngine->selectedTrackIDs(), (norvi::editor::MultiTrackEngine::UuidSet{ids[0], ids[1]}));
    EXPECT_EQ(bridgeEngine->selectedTrackID(), ids[1]);
}

TEST_F(EngineProjectAdapterTest, ATwoMicrosecondShiftRebuildsWithMuteAndSoloWhileOneMicrosecondDoesNot) {
    ProjectSketch s;
    // At this rate one sample lasts one microsecond, so start samples 1 and 2 lie exactly on the
    // tolerance and past it.
    s.project.sampleRate = 1000000;
    const auto [a, b] = speechPair(s, 0, 0, 1000000);
    const auto ids = adopt(s.project);
    bridgeEngine->toggleMute(ids[0]);
    bridgeEngine->toggleSolo(ids[1]);

    s.trackRef(a).clips[0].startSample = 1; // 1e-6 s: the same clip
    load(s.project);
    quiesce();
    EXPECT_EQ(laneIDs(), ids);

    // The tolerated shift has not become the new reference. Measured from 1e-6 s this step would
    // again be 1e-6 s and pass as the same clip; the rebuild shows that the comparison still
    // starts from the adopted 0.
    s.trackRef(a).clips[0].startSample = 2; // 2e-6 s: rebuilt
    load(s.project);
    quiesce();
    const auto rebuilt = laneIDs();
    ASSERT_EQ(rebuilt.size(), 2u);
    EXPECT_NE(rebuilt[0], ids[0]);
    // Only A's clip moved, but B's lane is new too: a rebuild replaces both lanes.
    EXPECT_NE(rebuilt[1], ids[1]);
    EXPECT_DOUBLE_EQ(bridgeEngine->tracks()[0].clips[0].startTime, 2e-6);
    // Mute and solo were set on the old IDs and must be carried over to the new lanes of the same
    // tracks.
    EXPECT_EQ(bridgeEngine->mutedTrackIDs(), (norvi::editor::MultiTrackEngine::UuidSet{rebuilt[0]}));
    EXPECT_EQ(bridgeEngine->soloedTrackIDs(), (norvi::editor::MultiTrackEngine::UuidSet{rebuilt[1]}));
    EXPECT_FALSE(adapter->isRebuilding());
}

TEST_F(EngineProjectAdapterTest, SixtyFourClipMovesArePatchedAndSixtyFiveRebuilt) {
    for (const int moved : {64, 65}) {
        SCOPED_TRACE(moved);
        ProjectSketch s;
        const auto a = s.track("A", ClipCategory::speech);
        const auto b = s.track("B", ClipCategory::speech);
        // Makes one clip more than will move, so A keeps one and its lane doesn't vanish.
        // Half-second clips at one-second steps never touch.
        for (int i = 0; i <= moved; ++i) playing(s, a, file, std::int64_t(i) * 48000, 24000);
        // For 64 moves A's last clip starts at 64 s and B's own at 66 s, so the arriving clips
        // find B free.
        playing(s, b, file, std::int64_t(moved + 2) * 48000, 24000);
        const auto ids = adopt(s.project);
        auto& from = s.trackRef(a).clips;
        auto& to = s.trackRef(b).clips;
        // The clips are copied to B before A is cut down to its first one; the other way round
        // they would be lost.
        to.insert(to.end(), from.begin() + 1, from.end());
        from.resize(1);
        load(s.project);
        quiesce();
        ASSERT_EQ(bridgeEngine->tracks().size(), 2u);
        EXPECT_EQ(bridgeEngine->tracks()[1].clips.size(), std::size_t(moved + 1));
        // Both rounds end with the same clips on B. What tells them apart is the IDs: kept for 64
        // moves, replaced for 65.
        EXPECT_EQ(laneIDs() == ids, moved == 64);
        // Removes this round's adapter so that it doesn't react to the next round's project.
        adapter.reset();
    }
}

TEST_F(EngineProjectAdapterTest, AOneClipSwapEndsInAnAddedLaneThatKeepsItsMute) {
    ProjectSketch s;
    // A's clip covers samples 0 to 24000 and B's 144000 to 168000, so either lane has room for
    // both during the exchange.
    const auto [a, b] = speechPair(s, 0, 3 * 48000, 24000);
    const auto ids = adopt(s.project);
    bridgeEngine->toggleMute(ids[1]);

    // The tracks keep their IDs and places and trade their only clips, so one lane is bound to run
    // empty on the way.
    std::swap(s.trackRef(a).clips, s.trackRef(b).clips);
    load(s.project);
    quiesce();
    const auto after = laneIDs();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], ids[0]); // A's lane was kept and took B's old clip
    EXPECT_NE(after[1], ids[1]); // B's lane came back new, muted as before
    EXPECT_EQ(laneTracks(), (std::vector<EntityID<Track>>{a, b}));
    // The mute belongs to track B, so it has to reach the lane that now stands for B although the
    // ID it was set on is gone.
    EXPECT_EQ(bridgeEngine->mutedTrackIDs(), (norvi::editor::MultiTrackEngine::UuidSet{after[1]}));
    EXPECT_EQ(bridgeEngine->tracks()[0].clips[0].id, s.trackRef(a).clips[0].clipID.rawValue);
}

TEST_F(EngineProjectAdapterTest, AnOverlappingSwapIsRebuilt) {
    ProjectSketch s;
    // A's clip covers samples 0 to 48000 and B's 24000 to 72000. Whichever moved first would
    // overlap the other on one lane, so the exchange can't be patched as in the test before.
    const auto [a, b] = speechPair(s, 0, 24000, 48000);
    const auto ids = adopt(s.project);
    std::swap(s.trackRef(a).clips, s.trackRef(b).clips);
    load(s.project);
    quiesce();
    const auto after = laneIDs();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0], ids[0]);
    EXPECT_NE(after[1], ids[1]);
    EXPECT_EQ(bridgeEngine->tracks()[0].clips[0].id, s.trackRef(a).clips[0].clipID.rawValue);
}

TEST_F(EngineProjectAdapterTest, EightAddedLanesLoadQuietlyAndNineShowTheLoadingState) {
    for (const int added : {8, 9}) {
        SCOPED_TRACE(added);
        auto s = sketchOf(1 + added);
        // Copied before the sketch is cut to its first track, so that loading it later adds the
        // other 8 or 9 lanes at once.
        const Project full = s.project;
        s.project.tracks.resize(1);
        const auto first = adopt(s.project);
        std::vector<bool> seen;
        // Subscribing after adopt() keeps the states of the first load out of the record.
        const auto token = adapter->isRebuilding.subscribe([&](bool value) { seen.push_back(value); });
        load(full);
        quiesce();
        // The callback holds a reference to seen, so it is removed before seen goes out of scope.
        adapter->isRebuilding.unsubscribe(token);
        // Nine lanes must switch the state on once and off once. For eight, a repeated false would
        // be harmless, so the test just rules out true.
        if (added > 8) EXPECT_EQ(seen, (std::vector<bool>{true, false}));
        else EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0);
        ASSERT_EQ(bridgeEngine->tracks().size(), std::size_t(1 + added));
        // Even with the loading state shown, the lane that was already there keeps its ID; lanes
        // are added beside it.
        EXPECT_EQ(laneIDs()[0], first[0]);
        EXPECT_EQ(laneNames().back(), "T" + std::to_string(added));
        adapter.reset();
    }
}

TEST_F(EngineProjectAdapterTest, ProjectChangesDuringALoadAreReconciledWhenItEnds) {
    auto s = sketchOf(3);
    load(s.project);
    // Built directly and not through makeAdapter(), so the test can step in while the first load
    // is still running. The lambdas return the fixture's settings as they are at the time of the
    // call.
    adapter = std::make_unique<EngineProjectAdapter>(bridgeEngine, manager, [this] { return settings; },
                                                     [this] { return importSettings; });
    drive([&] { return adapter->isRunning(); });
    // One change removes a lane and the other renames one, both after the running load has begun
    // with three tracks. The end result must follow the later project.
    s.project.tracks.pop_back();
    s.project.tracks[0].name = "Renamed";
    load(s.project);
    quiesce();
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"Renamed", "T1"}));
}

TEST_F(EngineProjectAdapterTest, SwitchingToTheOriginalMidRunShowsTheOriginal) {
    auto edited = sketchOf(2);
    // The original shares the first track with the edited project and lacks the second, so the
    // lane count tells which of the two is showing.
    Project original = edited.project;
    original.tracks.pop_back();
    manager.load(original, edited.project, std::nullopt);
    adapter = std::make_unique<EngineProjectAdapter>(bridgeEngine, manager, [this] { return settings; },
                                                     [this] { return importSettings; });
    drive([&] { return adapter->isRunning(); });
    manager.setShowingOriginal(true);
    quiesce();
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"T0"}));
    // Going back must bring T1 in again from the edited project, which the switch left as it was.
    manager.setShowingOriginal(false);
    quiesce();
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"T0", "T1"}));
}

TEST_F(EngineProjectAdapterTest, PlannedNamesArePushedOnce) {
    auto edited = sketchOf(1);
    // A copy that shares the track IDs, so both projects speak of the same track while their names
    // can differ.
    Project original = edited.project;
    original.name = "Original";
    manager.load(original, edited.project, std::nullopt);
    makeAdapter();
    manager.setShowingOriginal(true); // engine edits are not forwarded while the original shows
    quiesce();
    bridgeEngine->renameTrack(laneIDs()[0], "Mine");
    quiesce();
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"Mine"})); // the planned name did not change
    // The rename stayed in the engine; the project still has the name it was loaded with.
    EXPECT_EQ(manager.project()->tracks[0].name, "T0");

    original.tracks[0].name = "Planned"; // a new planned name is pushed over the user's
    manager.load(original, edited.project, std::nullopt);
    // The changed name is in the original, so the original has to be showing for it to be planned.
    manager.setShowingOriginal(true);
    quiesce();
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"Planned"}));
}

TEST_F(EngineProjectAdapterTest, ResyncBringsNewCategoryColoursWithoutAProjectChange) {
    auto s = sketchOf(1);
    const auto ids = adopt(s.project);
    // coloring() returns changed settings, which the adapter reads through its callback. No
    // project change announces them, so resync() is needed to make the adapter plan again.
    settings = settings.coloring(ClipCategory::speech, 0xFF1969A4);
    adapter->resync();
    quiesce();
    // The colour was patched into the existing lane, not brought in by a rebuild.
    EXPECT_EQ(laneIDs(), ids);
    EXPECT_EQ(bridgeEngine->tracks()[0].category.color, 0xFF1969A4u);
}

// The lanes show the names the session will give the tracks (the naming style, side suffixes as they
// are, a styled name another track bears numbered apart); the project keeps its own names, and a lane
// the user renames keeps what was typed in the project and shows it in the style.
TEST_F(EngineProjectAdapterTest, LanesShowTheSessionNamesAndSendBackOnlyTheUsersRenames) {
    ProjectSketch s;
    // The last two names differ in case alone, so title casing turns "SFX 2" into the name that
    // the fourth track already bears.
    for (const char* name : {"UNKNOWN 1_L", "UNKNOWN 1_R", "SFX 2", "Sfx 2"})
        playing(s, s.track(name, ClipCategory::sfx), file, 0);
    load(s.project);
    makeAdapter();
    // The fourth track keeps "Sfx 2" because that is its own name; the third, which only gets it
    // through the style, is numbered.
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"Unknown 1_L", "Unknown 1_R", "Sfx 2 (2)", "Sfx 2"}));
    EXPECT_EQ(ProjectSketch::trackNames(*manager.project()), ProjectSketch::trackNames(s.project));
    // Showing styled names must not count as renaming, or loading a project would leave something
    // to undo.
    EXPECT_EQ(manager.history().undoStack.size(), 0u);

    bridgeEngine->renameTrack(laneIDs()[3], "door slam");
    quiesce();
    EXPECT_EQ(ProjectSketch::trackNames(*manager.project()),
              (std::vector<std::string>{"UNKNOWN 1_L", "UNKNOWN 1_R", "SFX 2", "door slam"}));
    // The project has the typed "door slam" and the lane its styled form. With "Sfx 2" no longer
    // borne by another track, the third lane also loses its number.
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"Unknown 1_L", "Unknown 1_R", "Sfx 2", "Door Slam"}));

    // A change of style renames the lanes once more and must not flow back into the project as
    // edits.
    importSettings.namingStyle = ImportSettings::NamingStyle::uppercase;
    adapter->resync();
    quiesce();
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"UNKNOWN 1_L", "UNKNOWN 1_R", "SFX 2", "DOOR SLAM"}));
    EXPECT_EQ(manager.history().undoStack.size(), 1u) << "only the user's rename is an edit";
}

} // namespace
} // namespace kadro
