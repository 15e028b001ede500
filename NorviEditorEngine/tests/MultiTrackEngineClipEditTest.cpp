/*
 * Drives edits of clips within one lane through a real engine: splits, moves, edge trims and
 * silence trims. Lanes are built from lists of spans cut from one shared tone, and an edit is then
 * judged by the resulting clip times, the lane order version, the calls the player recorded and
 * the undo stack. Edits reach the player at once but enter the undo history through deferred work,
 * so tests settle before they look at the stack. Times are exact because snapping is off unless a
 * test turns it on.
 */
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;

namespace {

// Clips: (start, source start, duration) on the timeline, in seconds.
using Spans = std::vector<std::tuple<double, double, double>>;

// The real loader with every model's peak data dropped.
class PeaklessLoader final : public AudioFileLoading {
public:
    // Loads through the real loader and then empties only the pyramids, so the rest of the model
    // stays as loaded and a test sees the effect of absent peaks alone.
    TrackModel loadTrack(const std::filesystem::path& at, std::int64_t baseBinSize) const override {
        auto model = real_.loadTrack(at, baseBinSize);
        model.pyramids.clear();
        return model;
    }

private:
    ExtAudioFileLoader real_;
};

class MultiTrackEngineClipEdits : public EngineTest {
protected:
    // Snapping would round the requested times to the grid, so it goes off after the base fixture
    // has built the engine.
    void SetUp() override {
        EngineTest::SetUp();
        engine->setSnapEnabled(false);
    }
    // One lane of clips cut from a 10 s tone.
    kadro::Uuid lane(const std::string& name, const Spans& spans) {
        // The tone is written for the first lane only; later lanes in the same folder reuse the
        // file. Spans must therefore stay within its 10 s.
        if (!std::filesystem::exists(folder.path() / "ten.wav")) wav("ten.wav", spans_(10.0));
        TrackPlacement placement{name, {"cat", 0x336699}, {}};
        for (const auto& [start, source, duration] : spans)
            placement.clips.push_back(
                {kadro::Uuid::random(), folder.path() / "ten.wav", start, source, duration, {}});
        run(engine->addTracks({placement}));
        // Relies on a new lane being appended at the end of the track list.
        return engine->tracks().back().id;
    }
    static std::vector<float> spans_(double seconds) { return spans(8000, {{seconds, 0.5f}}); }
    // Names are matched in lane order and the first match wins, so a test should give its lanes
    // distinct names. The tests look the lane up again after an edit instead of keeping an earlier
    // reference.
    const Track& laneNamed(const std::string& name) {
        for (const auto& track : engine->tracks())
            if (track.name == name) return track;
        // An unknown name ends the test with an exception, as there is no lane to return a
        // reference to.
        throw std::runtime_error("no lane " + name);
    }
    // Positions follow the lane's current clip order, and at() throws when the position is out of
    // range.
    kadro::Uuid clipID(const std::string& laneName, std::size_t at) {
        return laneNamed(laneName).clips.at(at).id;
    }
    // The player calls and undo steps since the last look.
    void forgetCalls() {
        // Queued work has to run before the wipes, otherwise what earlier edits left behind could
        // show up in the lists just emptied.
        settle();
        engine->clearUndoHistory();
        player->calls.clear();
    }
};

TEST_F(MultiTrackEngineClipEdits, RequestsThatMatchNothingOrAreNotFiniteChangeNothing) {
    lane("A", {{0, 0, 2}, {4, 4, 1}});
    const auto other = lane("B", {{0, 0, 2}});
    forgetCalls();
    const auto before = engine->tracks();
    const auto version = engine->orderVersion();
    const auto unknown = kadro::Uuid::random();
    // This is the clip at 4-5 s, a valid target, so in the loop below only the time is at fault.
    const auto clip = clipID("A", 1);
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();

    engine->splitClip(unknown, 1);
    engine->trimLeadingSilence(unknown);
    engine->trimTrailingSilence(unknown);
    engine->trimClipStart(unknown, 1);
    engine->trimClipEnd(unknown, 1);
    engine->moveClip(laneNamed("A").id, unknown, 1);
    engine->moveClip(other, clip, 1); // the clip is on another lane than the one named
    engine->moveClip(unknown, clip, 1);
    // NaN fails every ordered comparison, so a plain range clamp cannot be relied on to catch it;
    // the infinities cover both directions.
    for (double t : {nan, inf, -inf}) {
        engine->splitClip(clip, t);
        engine->moveClip(laneNamed("A").id, clip, t);
        engine->trimClipStart(clip, t);
        engine->trimClipEnd(clip, t);
    }
    engine->splitClip(clip, 4); // on the clip's edges
    engine->splitClip(clip, 5);
    // A wrongly recorded step would arrive only with the deferred commit, so the stack is read
    // after it has had its chance.
    settle();
    EXPECT_EQ(engine->tracks(), before);
    EXPECT_EQ(engine->orderVersion(), version);
    EXPECT_TRUE(player->calls.empty());
    EXPECT_TRUE(engine->history().undoStack().empty());
}

// Rows run in order on the same two lanes, so a row starts from where the one before left the
// clip. Any move here, even one that gets clamped, must raise the order version by one and send
// the player one setTracks followed by one setGains.
TEST_F(MultiTrackEngineClipEdits, MovesSnapAndStopAtNeighbours) {
    lane("Alone", {{0, 0, 2}});
    lane("Three", {{0, 0, 2}, {4, 4, 1}, {6, 6, 3}});
    struct Move {
        const char* lane;
        std::size_t clip;
        bool snapping;
        double to, lands;
    };
    // With a 0.5 s grid, 1.24 is 2.48 steps and rounds to 1.0, while 1.25 is 2.5 steps and rounds
    // up to 1.5. A negative target ends at 0. The middle clip of "Three" is 1 s long between
    // neighbours ending at 2 and starting at 6, so its start can lie from 2 to 5: 1.0 becomes 2.0
    // and 8.0 becomes 5.0.
    const std::vector<Move> moves{
        {"Alone", 0, true, 1.24, 1.0}, {"Alone", 0, true, 1.25, 1.5}, {"Alone", 0, true, -0.25, 0.0},
        {"Three", 1, false, 1.0, 2.0}, {"Three", 1, false, 8.0, 5.0}, {"Three", 1, false, 2.5, 2.5},
    };
    engine->setSnapInterval(0.5);
    for (const auto& m : moves) {
        engine->setSnapEnabled(m.snapping);
        // An effective interval of 0 stands for no snapping.
        EXPECT_EQ(engine->effectiveSnapInterval(), m.snapping ? 0.5 : 0.0);
        const auto id = clipID(m.lane, m.clip);
        const auto version = engine->orderVersion();
        // Comes after the snap settings and the id lookup, so the calls compared below belong to
        // this move alone.
        forgetCalls();
        engine->moveClip(laneNamed(m.lane).id, id, m.to);
        const auto& moved = laneNamed(m.lane).clips.at(m.clip);
        EXPECT_EQ(moved.id, id);
        EXPECT_DOUBLE_EQ(moved.startTime, m.lands) << m.lane << " to " << m.to;
        EXPECT_EQ(engine->orderVersion(), version + 1);
        EXPECT_EQ(player->calls, (std::vector<std::string>{"setTracks", "setGains"}));
    }
    // Two separate ways to reach 0: a zero grid with snapping on, then a real grid with snapping
    // off.
    engine->setSnapInterval(0);
    engine->setSnapEnabled(true);
    EXPECT_EQ(engine->effectiveSnapInterval(), 0.0);
    engine->setSnapEnabled(false);
    engine->setSnapInterval(3);
    EXPECT_EQ(engine->effectiveSnapInterval(), 0.0) << "snapping off, whatever the grid";
}

TEST_F(MultiTrackEngineClipEdits, EdgeTrimsStopAtNeighboursTheFileAndTheMinimumLength) {
    lane("A", {{0, 0, 2}, {4, 4, 1}, {6, 6, 3}});
    struct Trim {
        bool head;
        std::size_t clip;
        double to;
        double start, end, sourceStart;
    };
    // The rows build on each other. A head trim shifts start and source start by the same amount
    // and keeps the end: pulling 4-5 back to 2 takes the source from 4 to 2. The third clip starts
    // at 6 s in a 10 s file, so its tail can reach 6 + (10 - 6) = 10.
    const std::vector<Trim> trims{
        {true, 1, 1.0, 2.0, 5.0, 2.0},    // stops at the previous clip's end
        {true, 1, 7.0, 4.95, 5.0, 4.95},  // past the end: 0.05 s long, ending where it ended
        {false, 1, 7.5, 4.95, 6.0, 4.95}, // stops at the next clip's start
        {false, 2, 20, 6.0, 10.0, 6.0},   // stops at the end of the file
        {false, 2, 5, 6.0, 6.05, 6.0},    // never shorter than 0.05 s
        {true, 0, -3, 0.0, 2.0, 0.0},     // never before the file's start
    };
    for (const auto& t : trims) {
        const auto id = clipID("A", t.clip);
        const auto version = engine->orderVersion();
        t.head ? engine->trimClipStart(id, t.to) : engine->trimClipEnd(id, t.to);
        const auto& clip = laneNamed("A").clips.at(t.clip);
        EXPECT_EQ(clip.id, id);
        // Sums such as 5 - 0.05 are not exact in floating point, hence the small tolerance.
        EXPECT_NEAR(clip.startTime, t.start, 1e-9) << (t.head ? "head" : "tail") << " to " << t.to;
        EXPECT_NEAR(clip.endTime(), t.end, 1e-9) << (t.head ? "head" : "tail") << " to " << t.to;
        EXPECT_NEAR(clip.sourceStart, t.sourceStart, 1e-9);
        // Trims leave the order version alone, unlike moves and splits.
        EXPECT_EQ(engine->orderVersion(), version);
    }
}

TEST_F(MultiTrackEngineClipEdits, SplitSelectsTheLeftHalfAndUndoesInOneStep) {
    lane("A", {{0, 0, 2}, {4, 4, 1}});
    const auto old = clipID("A", 1);
    forgetCalls();
    const auto before = engine->tracks();
    const auto version = engine->orderVersion();
    // Cuts the 4-5 s clip into 4-4.25 and 4.25-5. The right half's source start moves on by the
    // same 0.25 s, from 4 to 4.25, so the sound does not shift.
    engine->splitClip(old, 4.25);
    const auto& clips = laneNamed("A").clips;
    ASSERT_EQ(clips.size(), 3u);
    // Both halves get fresh ids, so an id held from before the split no longer finds a clip here.
    EXPECT_NE(clips[1].id, old);
    EXPECT_NE(clips[2].id, old);
    EXPECT_EQ(engine->selectedClipID(), clips[1].id) << "the left half";
    EXPECT_DOUBLE_EQ(clips[1].endTime(), 4.25);
    EXPECT_DOUBLE_EQ(clips[2].startTime, 4.25);
    EXPECT_DOUBLE_EQ(clips[2].sourceStart, 4.25);
    EXPECT_EQ(engine->orderVersion(), version + 1);
    EXPECT_EQ(player->calls, (std::vector<std::string>{"setTracks", "setGains"}));
    settle();
    ASSERT_EQ(engine->history().undoStack().size(), 1u);
    engine->undo();
    EXPECT_EQ(engine->tracks(), before);
}

TEST_F(MultiTrackEngineClipEdits, SilenceTrimsFollowTheSound) {
    // One second of silence, one of sound, then 1.5 s of silence, so the trimmed clip should span
    // about 1 to 2 s.
    wav("island.wav", spans(8000, {{1.0, 0.0f}, {1.0, 0.8f}, {1.5, 0.0f}}));
    run(engine->addTracks({placement("Island", folder.path() / "island.wav")}));
    const auto id = clipID("Island", 0);
    engine->trimLeadingSilence(id);
    engine->trimTrailingSilence(id);
    const auto& clip = laneNamed("Island").clips.at(0);
    EXPECT_EQ(clip.id, id);
    // Silence is located only approximately, so the edges may be off by up to 0.04 s.
    EXPECT_NEAR(clip.startTime, 1.0, 0.04);
    EXPECT_NEAR(clip.sourceStart, clip.startTime, 1e-9) << "the audio stays in place";
    EXPECT_NEAR(clip.endTime(), 2.0, 0.04);
    // Unlike a split, a silence trim selects nothing.
    EXPECT_EQ(engine->selectedClipID(), std::nullopt);
}

TEST_F(MultiTrackEngineClipEdits, SilenceTrimWithoutPeakDataLeavesTheLaneAndRecordsNothing) {
    // The loader is handed over at construction, so the fixture's engine is replaced by one that
    // keeps the same player, executor and clock.
    engine = std::make_unique<MultiTrackEngine>(
        std::make_shared<PeaklessLoader>(), player, 256, 3,
        MultiTrackEngine::Runtime{main.get_executor(), clock, kadro::WorkerPool::shared()});
    engine->isAutoTempoDetectionEnabled = false;
    // Has silence at both ends, so an unchanged lane shows that the missing peaks stopped the
    // trims, not a lack of anything to cut.
    wav("island.wav", spans(8000, {{1.0, 0.0f}, {1.0, 0.8f}, {1.0, 0.0f}}));
    run(engine->addTracks({placement("Island", folder.path() / "island.wav")}));
    engine->clearUndoHistory();
    const auto before = engine->tracks();
    engine->trimLeadingSilence(clipID("Island", 0));
    engine->trimTrailingSilence(clipID("Island", 0));
    settle();
    EXPECT_EQ(engine->tracks(), before);
    EXPECT_TRUE(engine->history().undoStack().empty());
}

} // namespace
