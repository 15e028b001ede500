// The timeline interaction over the real engine, the hit test and the fits, as tables.
#include "Kadro2PanelUI/Core/Timeline/TimelineFit.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineHitTest.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

namespace editor = norvi::editor;
using Set = std::unordered_set<Uuid>;

// Gives each test a fresh engine with three lanes of two clips and a TimelineInteraction over it.
// Calls go to the interaction, and their effects are read both from its own state and from the
// engine it steers, so a test can tell the clip set, the inspected clip and the engine's single
// selection apart.
class TimelineInteractionTest : public editor::enginetests::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto file = wav("tone.wav", editor::enginetests::spans(8000, {{2.0, 0.5f}}));
        std::vector<editor::TrackPlacement> placements;
        for (const char* name : {"X", "Y", "Z"}) {
            editor::TrackPlacement p{name, {"cat", 1}, {}};
            // Clips last 1 s and start at 0 and 3, so clip(1, 1) spans 3 ... 4 s, the range the
            // double-click test expects.
            for (double start : {0.0, 3.0}) p.clips.push_back({Uuid::random(), file, start, 0, 1.0, std::nullopt});
            placements.push_back(p);
        }
        // The accessors below index straight into the engine's lanes, so these must be in place
        // before a test body runs.
        run(shared->addTracks(placements));
        // The compatibility rule notes the lane it is asked about, then refuses groups of three or
        // more clips and the lane Z. `this->` is needed because the parameter `lane` hides the
        // accessor.
        interaction = std::make_unique<TimelineInteraction>(shared, [this](const std::vector<Uuid>& clips, const Uuid& lane) {
            asked.push_back(lane);
            return clips.size() < 3 && lane != this->lane(2).id;
        });
    }
    // Returns a reference into the engine's lanes. A test that edits them keeps a copy of the
    // clip, as the double-click test does to use b.id after deleting b.
    const editor::Track& lane(std::size_t i) const { return shared->tracks()[i]; }
    const editor::TrackClip& clip(std::size_t laneIndex, std::size_t i) const { return lane(laneIndex).clips[i]; }

    // Base members are constructed before this one, so the engine can be taken over here. The
    // inherited pointer is moved from, and tests must go through `shared`.
    std::shared_ptr<editor::MultiTrackEngine> shared = std::move(engine);
    std::unique_ptr<TimelineInteraction> interaction;
    // Not cleared during a test, so it also shows which earlier calls asked nothing.
    std::vector<Uuid> asked;
};

TEST_F(TimelineInteractionTest, CommandClicksGatherClipsAndPlainClicksDissolveThem) {
    const auto a = clip(0, 0), b = clip(1, 0), c = clip(2, 1);
    EXPECT_EQ(interaction->commandClick(std::nullopt), TimelineInteraction::Outcome::passThrough);
    shared->selectClip(a.id);
    shared->selectRange(0, 1);
    // The engine's selected clip a is drawn into the set along with the clicked b. The engine
    // keeps a as its own selection, while the inspector moves to b and the time range goes.
    EXPECT_EQ(interaction->commandClick(b), TimelineInteraction::Outcome::handled);
    EXPECT_EQ(interaction->selectedClipIDs(), (Set{a.id, b.id}));
    EXPECT_EQ(interaction->inspectedClipID(), b.id);
    EXPECT_EQ(shared->selectedClipID(), a.id);
    EXPECT_EQ(shared->selection(), std::nullopt);

    interaction->commandClick(c);
    interaction->commandClick(a); // the engine's selected clip leaves a set of three
    EXPECT_EQ(interaction->selectedClipIDs(), (Set{b.id, c.id}));
    EXPECT_EQ(shared->selectedClipID(), b.id) << "the first remaining member in engine order";
    // A member stands for the whole set, listed in engine order; a clip outside the set stands for
    // itself alone.
    EXPECT_EQ(interaction->group(c.id), (std::vector<Uuid>{b.id, c.id}));
    EXPECT_EQ(interaction->group(a.id), (std::vector<Uuid>{a.id}));

    // With two members left the click is used up dissolving the set; at the end of this test a set
    // of one lets it pass through.
    EXPECT_EQ(interaction->plainClick(), TimelineInteraction::Outcome::handled);
    EXPECT_TRUE(interaction->selectedClipIDs().empty());
    EXPECT_EQ(shared->selectedClipID(), std::nullopt);
    interaction->commandClick(c);
    EXPECT_EQ(interaction->group(c.id), (std::vector<Uuid>{c.id}));
    interaction->commandClick(c); // the only member
    EXPECT_TRUE(interaction->selectedClipIDs().empty());
    EXPECT_EQ(interaction->inspectedClipID(), std::nullopt);
    EXPECT_EQ(shared->selectedClipID(), std::nullopt);
    interaction->commandClick(c);
    EXPECT_EQ(interaction->plainClick(), TimelineInteraction::Outcome::passThrough);
}

TEST_F(TimelineInteractionTest, DoubleClicksInspectAndSelectTheClipsSpan) {
    const auto b = clip(1, 1);
    // Leaves a set behind so that the double click has one to dissolve.
    interaction->commandClick(clip(0, 0));
    EXPECT_EQ(interaction->doubleClick(b), TimelineInteraction::Outcome::handled);
    EXPECT_TRUE(interaction->selectedClipIDs().empty());
    EXPECT_EQ(interaction->inspectedClipID(), b.id);
    EXPECT_EQ(shared->selectedClipID(), b.id);
    EXPECT_EQ(shared->selection(), (editor::TimeRange{3, 4}));
    EXPECT_DOUBLE_EQ(shared->currentTime(), 3);
    EXPECT_EQ(interaction->doubleClick(std::nullopt), TimelineInteraction::Outcome::passThrough);

    interaction->clearClipSelection();
    EXPECT_EQ(interaction->inspectedClipID(), std::nullopt);
    EXPECT_EQ(shared->selection(), std::nullopt);
    interaction->doubleClick(b);
    // Deletes through the engine, not the interaction, so prune() has to drop the inspected id of
    // a clip that is gone.
    shared->deleteClip(b.id);
    int notices = 0;
    // Subscribed after the double click so its changes are not counted. Subscribing does not
    // replay the current value, or the count would start at 1.
    const auto token = interaction->selectedClipIDs.subscribe([&](const Set&) { ++notices; });
    interaction->prune();
    EXPECT_EQ(interaction->inspectedClipID(), std::nullopt);
    EXPECT_EQ(notices, 0) << "nothing stale in the set: no change published";
    // The callback refers to the local counter, which ends before the fixture's interaction does.
    interaction->selectedClipIDs.unsubscribe(token);
}

TEST_F(TimelineInteractionTest, GrabberDragsShowTheCompatibleLanes) {
    interaction->dragBegan(clip(0, 0));
    EXPECT_EQ(interaction->dropHint(), std::nullopt) << "not with the selector";
    shared->selectRange(0, 1);
    interaction->setTool(TimelineInteraction::Tool::grabber);
    // Changing the tool drops the time range, so it is selected again to show that setting the
    // same tool leaves it alone.
    EXPECT_EQ(shared->selection(), std::nullopt);
    shared->selectRange(0, 1);
    interaction->setTool(TimelineInteraction::Tool::grabber);
    EXPECT_TRUE(shared->selection()) << "the same tool again changes nothing";

    // Without a drag under way, a move creates no hint.
    interaction->dragMoved(lane(1).id);
    EXPECT_EQ(interaction->dropHint(), std::nullopt);
    interaction->dragBegan(clip(0, 0));
    // Two entries in total also prove that the earlier drag with the selector asked about no lane.
    EXPECT_EQ(asked, (std::vector<Uuid>{lane(1).id, lane(2).id})) << "never the source lane";
    ASSERT_TRUE(interaction->dropHint());
    EXPECT_EQ(interaction->dropHint()->compatibleLanes, (Set{lane(1).id}));
    int notices = 0;
    const auto token = interaction->dropHint.subscribe([&](const auto&) { ++notices; });
    interaction->dragMoved(lane(2).id);
    interaction->dragMoved(lane(2).id);
    // The second move to the same lane publishes nothing. Lane Z is recorded as hovered although
    // it is not compatible.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(interaction->dropHint()->hoveredLane, lane(2).id);
    interaction->dragEnded();
    interaction->dragEnded();
    // One notice for the hover and one for the first end; ending again is silent.
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(interaction->dropHint(), std::nullopt);
    interaction->dropHint.unsubscribe(token);
}

TEST(TimelineHitTest, FindsLanesClipsAndTrimEdges) {
    // A scale of 10 points per second and lanes 50 points high: y 150 is lane 3, and y 200 would
    // be lane 4 of 4, so none.
    const TimelineHitTest hit{10, 50};
    EXPECT_EQ(hit.laneIndex(150, 4), 3);
    EXPECT_EQ(hit.laneIndex(-1, 4), std::nullopt);
    EXPECT_EQ(hit.laneIndex(200, 4), std::nullopt);
    EXPECT_EQ(hit.laneIndex(std::nan(""), 4), std::nullopt);
    EXPECT_EQ((TimelineHitTest{10, 0}).laneIndex(10, 4), std::nullopt);

    editor::Track lane;
    editor::TrackClip first, second, overlapping;
    first.id = Uuid::random();
    first.startTime = 1;
    first.duration = 2;
    second = first;
    // The copy took the id along, and without a new one the checks below could not tell the clips
    // apart.
    second.id = Uuid::random();
    second.startTime = 3;
    overlapping = first;
    overlapping.id = Uuid::random();
    lane.clips = {first, overlapping, second};
    const std::vector<editor::Track> lanes{lane};
    EXPECT_EQ(hit.clip(QPointF(30, 10), lanes)->clip.id, second.id) << "a clip's end belongs to the next";
    EXPECT_EQ(hit.clip(QPointF(15, 10), lanes)->clip.id, first.id) << "the earlier of two overlapping clips";
    EXPECT_FALSE(hit.clip(QPointF(5, 10), lanes));
    EXPECT_FALSE((TimelineHitTest{0, 50}).clip(QPointF(15, 10), lanes)) << "a scale of 0 tests time 0";

    editor::TrackClip longClip = first;
    longClip.duration = 20; // 10 ... 210 points
    // The start at x 10 is grabbed from 2 points outside to 8 inside, so 8 and 18 hit while 7 and
    // 19 miss.
    EXPECT_TRUE(hit.isOnTrimEdge(QPointF(8, 10), longClip, 0));
    EXPECT_FALSE(hit.isOnTrimEdge(QPointF(7, 10), longClip, 0));
    EXPECT_TRUE(hit.isOnTrimEdge(QPointF(18, 10), longClip, 0));
    EXPECT_FALSE(hit.isOnTrimEdge(QPointF(19, 10), longClip, 0));
    EXPECT_TRUE(hit.isOnTrimEdge(QPointF(212, 60), longClip, 1));
    EXPECT_FALSE(hit.isOnTrimEdge(QPointF(10, 50), longClip, 0)) << "the lane's lower boundary";
}

TEST(TimelineFit, FitsLanesAndLengthsOfTheTable) {
    struct Zoom {
        std::int64_t lanes;
        double height, zoom;
    };
    // No lanes or no height give 0.88. In 544 points 8, 9 and 15 lanes share the zoom 1.0, so
    // lanes beyond the eighth do not shrink it there.
    for (const auto& c : std::vector<Zoom>{{0, 500, 0.88}, {4, 0, 0.88}, {8, 544, 1.0}, {9, 544, 1.0}, {15, 544, 1.0},
                                           {16, 816, 1.0}, {1, 1000, 3.0}, {20, 200, 0.5}}) {
        SCOPED_TRACE(c.lanes);
        EXPECT_DOUBLE_EQ(TimelineFit::verticalZoom(c.lanes, c.height), c.zoom);
    }
    EXPECT_DOUBLE_EQ(TimelineFit::pointsPerSecond(100, 1250, 48000), 10);
    // A length of 0 or NaN gives 2400, which is 48000 / 20. At rate 0 the result is 0.05, or 1 /
    // 20, in place of the 10 the same length and width give at 48000.
    EXPECT_DOUBLE_EQ(TimelineFit::pointsPerSecond(0, 1250, 48000), 2400);
    EXPECT_DOUBLE_EQ(TimelineFit::pointsPerSecond(std::nan(""), 1250, 48000), 2400);
    EXPECT_DOUBLE_EQ(TimelineFit::pointsPerSecond(100, 200, 48000), 0.48);
    EXPECT_DOUBLE_EQ(TimelineFit::pointsPerSecond(100, 1250, 0), 0.05);
    // 1000 points over 1e9 s would be 0.000001, so the result is held at a lower bound ten times
    // that.
    EXPECT_DOUBLE_EQ(TimelineFit::pointsPerSecond(1e9, 1250, 0), 0.00001);
}

} // namespace
} // namespace kadro
