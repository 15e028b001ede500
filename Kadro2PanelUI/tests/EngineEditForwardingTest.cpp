// Engine edits back to the project: the edit diff on hand-made snapshots, the moved-block explanation
// of a reorder, and forwarding through the real project manager, after which refused edits vanish.
#include "Kadro2PanelUI/Core/Timeline/EngineEditDiff.h"
#include "Kadro2PanelUI/tests/TimelineBridgeFixtures.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <map>

namespace kadro {
namespace {

namespace editor = norvi::editor;
using testing::ProjectSketch;

// The name and file of the clip stay at their defaults, so two clips made here differ at most in
// identity and the three times. A case can therefore change one value and expect no other edit
// from it.
editor::TrackClip clipAt(const Uuid& id, double start, double duration = 1, double source = 0) {
    editor::TrackClip clip;
    clip.id = id;
    clip.startTime = start;
    clip.duration = duration;
    clip.sourceStart = source;
    return clip;
}

// Lanes share a name and category unless told otherwise, so a comparison finds a rename or a
// category change just where a case makes one. The arguments are taken by value and moved into the
// lane.
editor::Track laneOf(const Uuid& id, std::vector<editor::TrackClip> clips, std::string name = "lane",
                     editor::TrackCategory category = {"Dx", 1}) {
    editor::Track lane;
    lane.id = id;
    lane.name = std::move(name);
    lane.clips = std::move(clips);
    lane.category = std::move(category);
    return lane;
}

TEST(EngineEditDiff, ListsTheEditsOfTheTable) {
    const Uuid A = Uuid::random(), B = Uuid::random(), C = Uuid::random(), X = Uuid::random();
    const Uuid c1 = Uuid::random(), c2 = Uuid::random(), c3 = Uuid::random(), fresh = Uuid::random();
    using Lanes = std::vector<editor::Track>;
    // A holds c1 at 0 s and c2 at 2 s, B holds c3 at 0 s and C is empty. The snapshots below are
    // copies of this one with a single deviation, so base itself must stay unchanged.
    const Lanes base{laneOf(A, {clipAt(c1, 0), clipAt(c2, 2)}), laneOf(B, {clipAt(c3, 0)}), laneOf(C, {})};
    auto moved = base;
    // The clip is copied to B before it is erased from A, because the erase moves c2 into index 0.
    // It lands on c3's time, which doesn't matter here: the diff compares snapshots and no engine
    // checks the lanes.
    moved[1].clips.push_back(moved[0].clips[0]);
    moved[0].clips.erase(moved[0].clips.begin());
    auto shifted = moved;
    // back() is c1, just appended to B, so this clip changes both lane and start time and must
    // give two edits, the move first.
    shifted[1].clips.back().startTime = 0.5;
    auto tolerated = base;
    // The base start is 0, so the difference is exactly the literal, with no rounding from a
    // subtraction. That makes it possible to test the limit itself here and a value just past it
    // below.
    tolerated[0].clips[0].startTime = 0.000001;
    auto beyond = base;
    beyond[0].clips[0].startTime = 0.0000011;
    auto headTrim = base;
    // The start goes from 2 to 2.5, the duration from 1 to 0.5 and the source start from 0 to 0.5,
    // so the clip still ends at 3 s. Three changed fields of one clip make one timing edit.
    headTrim[0].clips[1] = clipAt(c2, 2.5, 0.5, 0.5);
    auto newID = base;
    // The diff reports that c3 is gone but lists nothing for the unknown clip in its place; an
    // arrival has no edit of its own in this table.
    newID[1].clips[0].id = fresh;
    auto twice = base;
    twice[1].clips.push_back(clipAt(c1, 5)); // a second c1: the first occurrence counts
    auto renamed = base;
    // Name and colour change on the same lane, which must give two separate edits, the rename
    // before the category.
    renamed[0].name = "new";
    renamed[0].category.color = 2;
    auto recoloured = base;
    recoloured[1].category.color = 7;
    // Builds a snapshot from base lanes picked by index: {1, 0, 2} is B, A, C, and {2, 0} is C, A
    // with B left out.
    const auto order = [&](std::vector<std::size_t> at) {
        Lanes out;
        for (auto i : at) out.push_back(base[i]);
        return out;
    };
    auto inserted = order({0, 1, 2});
    // X goes between A and B. The three old lanes keep their relative order, so neither the new
    // lane nor its clip may produce an edit.
    inserted.insert(inserted.begin() + 1, laneOf(X, {clipAt(fresh, 0)}));

    // The expected edits are compared as a vector, so their sequence counts too: clip removals
    // come before lane removals, and a new lane order comes after both.
    struct Case {
        const char* name;
        Lanes from, to;
        std::vector<EngineEdit> edits;
    };
    // In the row with B gone, the order edit names the surviving lanes alone: A, C became C, A.
    // With no later lanes at all, there is no order left to report and the removals stand by
    // themselves.
    const std::vector<Case> cases = {
        {"equal snapshots", base, base, {}},
        {"no earlier lanes", {}, base, {}},
        {"no later lanes",
         base,
         {},
         {EngineEdit::clipRemoved(c1), EngineEdit::clipRemoved(c2), EngineEdit::clipRemoved(c3),
          EngineEdit::laneRemoved(A), EngineEdit::laneRemoved(B), EngineEdit::laneRemoved(C)}},
        {"a drag to another lane", base, moved, {EngineEdit::clipMoved(c1, A, B)}},
        {"a drag and a shift", base, shifted, {EngineEdit::clipMoved(c1, A, B), EngineEdit::clipTimingChanged(c1)}},
        {"1e-6 s is the tolerance", base, tolerated, {}},
        {"beyond it", base, beyond, {EngineEdit::clipTimingChanged(c1)}},
        {"a head trim", base, headTrim, {EngineEdit::clipTimingChanged(c2)}},
        {"a new id is a removal", base, newID, {EngineEdit::clipRemoved(c3)}},
        {"a duplicate id counts once", base, twice, {}},
        {"A, B, C to B, A, C", base, order({1, 0, 2}), {EngineEdit::laneOrderChanged({B, A, C})}},
        {"an inserted lane is no reorder", base, inserted, {}},
        {"C, A with B gone", base, order({2, 0}),
         {EngineEdit::clipRemoved(c3), EngineEdit::laneRemoved(B), EngineEdit::laneOrderChanged({C, A})}},
        {"a rename and a colour", base, renamed,
         {EngineEdit::laneRenamed(A, "new"), EngineEdit::laneCategoryChanged(A)}},
        {"a colour alone", base, recoloured, {EngineEdit::laneCategoryChanged(B)}},
    };
    for (const auto& c : cases) {
        // The trace puts the row's name into a failure message. The check below doesn't stop the
        // test, so the remaining rows still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EngineEditDiff::edits(c.from, c.to), c.edits);
    }
}

TEST(EngineProjectAdapterReorder, ExplainsANewOrderAsOneMovedBlock) {
    const Uuid A = Uuid::random(), B = Uuid::random(), C = Uuid::random(), D = Uuid::random();
    using Ids = std::vector<Uuid>;
    struct Case {
        const char* name;
        Ids from, to;
        // The lanes the user has selected, which decide between two equally good readings. A, B,
        // C, D to C, A, B, D is either C moving to the front or A and B moving behind it: without
        // a selection the answer is C, with A and B selected it is A, B.
        std::unordered_set<Uuid> preferring;
        // Empty when no single block explains the change. That covers equal orders, lists with
        // different lanes, and orders needing more than one move.
        std::optional<Ids> block;
    };
    // B, A, D, C swaps both the first and the last two lanes. No single run of lanes can be lifted
    // out and put down elsewhere to get there, so no block is expected.
    const std::vector<Case> cases = {
        {"C to the front", {A, B, C, D}, {C, A, B, D}, {}, Ids{C}},
        {"the selection preferred", {A, B, C, D}, {C, A, B, D}, {A, B}, Ids{A, B}},
        {"two separate moves", {A, B, C, D}, {B, A, D, C}, {}, std::nullopt},
        {"equal orders", {A, B, C}, {A, B, C}, {}, std::nullopt},
        {"different lanes", {A, B, C}, {A, B, D}, {}, std::nullopt},
        {"B to the end, selected", {A, B, C, D}, {A, C, D, B}, {B}, Ids{B}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EngineProjectAdapter::movedBlock(c.from, c.to, c.preferring), c.block);
    }
    // B and C keep their relative order in both lists, which leaves A as the lane that moved.
    EXPECT_EQ(EngineProjectAdapter::longestCommonSubsequence({A, B, C}, {B, C, A}), (std::unordered_set<Uuid>{B, C}));
    // A alone and B alone are equally long answers here. The expectation fixes which of the two
    // wins the tie, so a rewrite that keeps the length right but picks A fails.
    EXPECT_EQ(EngineProjectAdapter::longestCommonSubsequence({A, B}, {B, A}), (std::unordered_set<Uuid>{B}));
    EXPECT_TRUE(EngineProjectAdapter::longestCommonSubsequence({}, {A}).empty());
    EXPECT_TRUE(EngineProjectAdapter::longestCommonSubsequence({A}, {}).empty());
}

// Four speech tracks, A to D, with one clip each. A test may first reshape the sketch, then calls
// start() to load it and put the adapter over the engine; from there it edits through the engine,
// waits with quiesce() and compares the engine's lanes with the manager's project.
class EngineEditForwardingTest : public testing::TimelineBridgeTest {
protected:
    void SetUp() override {
        TimelineBridgeTest::SetUp();
        const auto file = tone("tone.wav");
        for (const char* name : {"A", "B", "C", "D"}) {
            tracks[name] = sketch.track(name, ClipCategory::speech);
            // The four clips cover the same samples, 0 to 24000. A test that wants to drop one on
            // another track has to shift or clear the clip there first.
            clips[name] = playing(sketch, tracks[name], file, 0, 24000);
        }
    }
    // Without an argument the original and the edited project are the same. Loading comes before
    // the adapter is made, so the adapter finds the project on creation; changes to the sketch
    // belong before this call.
    void start(std::optional<Project> original = std::nullopt) {
        manager.load(original.value_or(sketch.project), sketch.project, std::nullopt);
        makeAdapter();
    }
    // Looks the lane up among the engine's present lanes by its displayed name, since a lane's ID
    // need not survive an update. The first match counts, and a missing name throws, so a test
    // can't go on with an invalid ID.
    Uuid laneNamed(const std::string& name) const {
        for (const auto& lane : bridgeEngine->tracks())
            if (lane.name == name) return lane.id;
        throw std::logic_error("no lane " + name);
    }
    // Reads the manager's project and not the engine, so that tests can tell an edit that reached
    // the project from one that merely shows. A project must be loaded.
    std::vector<std::string> projectNames() const { return ProjectSketch::trackNames(*manager.project()); }

    ProjectSketch sketch;
    // Keyed by the track letters. Indexing with a letter that SetUp didn't use would insert a
    // default ID instead of failing.
    std::map<std::string, EntityID<Track>> tracks;
    std::map<std::string, EntityID<Clip>> clips;
};

TEST_F(EngineEditForwardingTest, LaneReordersMoveTheTracksOfTheMovedBlock) {
    start();
    struct Case {
        const char* name;
        std::vector<std::string> order; // the lanes as dragged, from the order the case before left
        std::vector<std::string> selected;
        std::vector<std::string> projectAfter;
    };
    // The third row starts from C, A, D, B. Reaching A, C, B, D takes two swaps, so the adapter
    // can't name one moved block and restores the order the second row left.
    const std::vector<Case> cases = {
        {"B to the end, selected", {"A", "C", "D", "B"}, {"B"}, {"A", "C", "D", "B"}},
        {"C to the front", {"C", "A", "D", "B"}, {}, {"C", "A", "D", "B"}},
        {"two moves at once are put back", {"A", "C", "B", "D"}, {}, {"C", "A", "D", "B"}},
    };
    // The capture spans the three rows, so the single message expected at the end also shows that
    // the first two reorders were understood.
    testing::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Uuid> order;
        for (const auto& n : c.order) order.push_back(laneNamed(n));
        // Drops the selection of the row before, which would otherwise influence which block is
        // taken as the moved one.
        bridgeEngine->selectTrack(std::nullopt);
        for (const auto& n : c.selected) bridgeEngine->toggleTrackSelection(laneNamed(n));
        bridgeEngine->reorderTracks(order);
        quiesce();
        EXPECT_EQ(projectNames(), c.projectAfter);
        EXPECT_EQ(laneNames(), c.projectAfter);
    }
    EXPECT_EQ(log.messages("[Timeline] Reorder"),
              std::vector<std::string>{"[Timeline] Reorder not understood as one block; putting the lanes back."});
}

TEST_F(EngineEditForwardingTest, AReorderTheProjectManagerRefusesVanishesFromTheEngine) {
    MultiAAFManifest blocks; // A and B from one AAF, C and D from another, kept apart
    blocks.importMode = MultiAAFImportMode::preserved;
    blocks.entries.resize(2);
    blocks.entries[0].clipOriginTrack = {{clips["A"], "A"}, {clips["B"], "B"}};
    blocks.entries[1].clipOriginTrack = {{clips["C"], "C"}, {clips["D"], "D"}};
    // start() passes no manifest, so this test loads the project itself to hand over the two AAF
    // blocks.
    manager.load(sketch.project, sketch.project, blocks);
    makeAdapter();
    testing::LogCapture log;

    // A goes to the end. This is one clear block move, so it gets as far as the project manager,
    // which refuses it because A would land behind C and D, outside the block it shares with B.
    bridgeEngine->reorderTracks({laneNamed("B"), laneNamed("C"), laneNamed("D"), laneNamed("A")});
    quiesce();
    const std::vector<std::string> unchanged{"A", "B", "C", "D"};
    EXPECT_EQ(projectNames(), unchanged);
    EXPECT_EQ(laneNames(), unchanged) << "the refused order vanished from the engine";
    EXPECT_EQ(log.messages("[Edit] Track move"),
              std::vector<std::string>{"[Edit] Track move refused: it would leave its AAF block"});

    // Swapping A and B could mean that either lane moved, and the selection settles it. The
    // reorder also shows that forwarding still works after a refusal.
    bridgeEngine->toggleTrackSelection(laneNamed("B")); // B dragged above A, inside their block
    bridgeEngine->reorderTracks({laneNamed("B"), laneNamed("A"), laneNamed("C"), laneNamed("D")});
    quiesce();
    const std::vector<std::string> withinBlock{"B", "A", "C", "D"};
    EXPECT_EQ(projectNames(), withinBlock);
    EXPECT_EQ(laneNames(), withinBlock);
}

TEST_F(EngineEditForwardingTest, ClipMovesGoToTheProjectAndRefusedOnesVanish) {
    sketch.trackRef(tracks["B"]).clips[0].startSample = 48000; // room for A's clip on B
    // A track without clips gets no lane, so the engine starts with A, B and D.
    sketch.trackRef(tracks["C"]).clips.clear();                // C stays off the timeline
    sketch.trackRef(tracks["D"]).channelCount = 2;
    // Track and clip of D both get two channels, so D itself is consistent and the mono clip
    // dropped on it later is the odd one.
    sketch.project.clips[clips["D"]].channelCount = 2;
    start();
    testing::LogCapture log;

    // The engine accepts the move at once; the project's answer comes while the test waits in
    // quiesce().
    ASSERT_TRUE(bridgeEngine->moveClip(clips["A"].rawValue, laneNamed("B")));
    quiesce();
    EXPECT_EQ(manager.project()->track(tracks["B"])->clips.size(), 2u);
    // A loses its last clip and with it its lane, yet the track stays in the project. A lane that
    // disappears this way must not be read as the user deleting the track.
    EXPECT_TRUE(manager.project()->track(tracks["A"])->clips.empty()); // the emptied lane deleted nothing
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"B", "D"}));

    ASSERT_TRUE(bridgeEngine->moveClip(clips["B"].rawValue, laneNamed("D"))); // mono onto stereo: refused
    quiesce();
    // Still A's clip and B's own. The engine had already taken the second move, so the refusal has
    // to be undone there as well.
    EXPECT_EQ(manager.project()->track(tracks["B"])->clips.size(), 2u);
    // Lane 0 is B and lane 1 is D, because A and C have no clips and therefore no lanes.
    EXPECT_EQ(bridgeEngine->tracks()[0].clips.size(), 2u); // back on B
    EXPECT_EQ(bridgeEngine->tracks()[1].clips.size(), 1u);
    EXPECT_EQ(log.messages("[Timeline] Move of"),
              (std::vector<std::string>{"[Timeline] Move of 1 clip(s) to \"B\": done",
                                        "[Timeline] Move of 1 clip(s) to \"D\": refused"}));
}

TEST_F(EngineEditForwardingTest, GroupsMoveTogetherAndDeletionsAndRenamesAreForwarded) {
    // With 24000 samples per clip, A's covers 0 to 24000, B's 48000 to 72000 and C's 96000 to
    // 120000, so all three fit on B without overlapping.
    sketch.trackRef(tracks["B"]).clips[0].startSample = 48000;
    sketch.trackRef(tracks["C"]).clips[0].startSample = 96000;
    start();
    // Can be set once start() has made the adapter. The callback answers with the clips that move
    // along, the asked clip included; here A's clip brings C's, and others stand alone.
    adapter->clipGroup = [&](const Uuid& clip) {
        if (clip == clips["A"].rawValue) return std::vector<Uuid>{clip, clips["C"].rawValue};
        return std::vector<Uuid>{clip};
    };
    testing::LogCapture log;
    // The call names A's clip alone. C's follows through the group, which is why the log counts
    // two clips and B ends with three.
    ASSERT_TRUE(bridgeEngine->moveClip(clips["A"].rawValue, laneNamed("B")));
    quiesce();
    EXPECT_EQ(log.messages("[Timeline] Move of"),
              (std::vector<std::string>{"[Timeline] Move of 2 clip(s) to \"B\": done"}));
    EXPECT_EQ(manager.project()->track(tracks["B"])->clips.size(), 3u);
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(bridgeEngine->tracks()[0].clips.size(), 3u);

    // "Dialogue" is already in title case, so project and lane show the same text although lanes
    // display styled names.
    bridgeEngine->renameTrack(laneNamed("D"), "Dialogue");
    quiesce();
    EXPECT_EQ(manager.project()->track(tracks["D"])->name, "Dialogue");
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"B", "Dialogue"}));

    bridgeEngine->removeTrack(laneNamed("Dialogue"));
    quiesce();
    // Removing a lane deletes its track, unlike a lane that goes because its last clip was moved
    // away.
    EXPECT_FALSE(manager.project()->track(tracks["D"]));
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"B"}));
}

TEST_F(EngineEditForwardingTest, NothingIsForwardedWhileTheOriginalShows) {
    Project original = sketch.project;
    // A different project name is enough to make the original and the edited project unequal.
    original.name = "Original";
    start(original);
    manager.setShowingOriginal(true);
    quiesce();
    // A copy taken before the edits, so the comparison below would catch a change anywhere in the
    // project.
    const auto before = *manager.project();
    bridgeEngine->removeTrack(laneNamed("A"));
    bridgeEngine->renameTrack(laneNamed("B"), "Other");
    quiesce();
    EXPECT_EQ(*manager.project(), before);
    // The removed lane came back; the planned names did not change, so the user's name stays.
    EXPECT_EQ(laneNames(), (std::vector<std::string>{"A", "Other", "C", "D"}));
}

} // namespace
} // namespace kadro
