/*
 * Loads generated wav files through addTracks and addTrack and checks the resulting lanes and
 * clips, the stored load error, the undo steps and the calls handed to the player. Plain cases
 * wait for the load with run. The concurrent ones start it in the background, hold chosen files
 * inside the loader and use drive to wait for a condition; settle comes before a check that
 * something has not happened. The tests of gathered appends use an engine with a manual clock,
 * whose pauses end only when the test advances the time.
 */
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include "NorviEditorEngine/Core/Audio/AudioFileLoadingError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <chrono>
#include <system_error>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;
using namespace std::chrono_literals;

namespace {

class MultiTrackEngineLoading : public EngineTest {
protected:
    // Without a duration the clip gets what the file has left after sourceStart: 6 s for a 10 s
    // file entered at 4 s.
    ClipPlacement clip(const std::filesystem::path& file, double start,
                       std::optional<double> duration = std::nullopt, double sourceStart = 0,
                       std::optional<std::string> name = std::nullopt) {
        return {kadro::Uuid::random(), file, start, sourceStart, duration, std::move(name)};
    }
    std::filesystem::path tone(const std::string& name, double seconds) {
        return wav(name, spans(8000, {{seconds, 0.5f}}));
    }
    // Starts an operation on the main executor without waiting for it.
    void start(asio::awaitable<void> operation, bool& done) {
        // `done` is held by reference and must outlive the operation. The exception is dropped, so
        // the flag says that the operation ended, not that it succeeded.
        asio::co_spawn(main, std::move(operation), [&done](std::exception_ptr) { done = true; });
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& lane : engine->tracks())
            out.push_back(lane.name);
        return out;
    }
    static std::string errorText(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
    }
};

} // namespace

TEST_F(MultiTrackEngineLoading, EmptyListsAndEmptyPlacements) {
    run(engine->addTracks({}));
    // A placement without clips creates no lane, unlike addTrack on a silent file, which keeps an
    // empty one.
    run(engine->addTracks({{"nothing", {}, {}}}));
    EXPECT_TRUE(engine->tracks().empty());
    EXPECT_FALSE(engine->canUndo());
    EXPECT_FALSE(engine->loadError());
    EXPECT_TRUE(loader->started().empty());
    EXPECT_TRUE(player->calls.empty());
}

TEST_F(MultiTrackEngineLoading, OneDecodePerDistinctFileSharedByTheLanes) {
    const auto file = tone("shared.wav", 3);
    // The folder has to exist, as some systems resolve `sub/..` by really entering it.
    std::filesystem::create_directory(folder.path() / "sub");
    const auto roundabout = folder.path() / "sub" / ".." / "." / "shared.wav";
    run(engine->addTracks({{"A", {"dx", 0xFF0000}, {clip(file, 0, 1.0), clip(roundabout, 2, 1.0)}},
                           {"B", {}, {clip(roundabout, 1)}}}));
    // Both spellings reduce to the same normalised path, and that path is what the loader
    // receives, once for three clips in two lanes.
    EXPECT_EQ(loader->started(), std::vector<std::filesystem::path>{file.lexically_normal()});
    ASSERT_EQ(engine->tracks().size(), 2u);
    const auto& a = engine->tracks()[0];
    const auto& b = engine->tracks()[1];
    EXPECT_EQ(a.category, (TrackCategory{"dx", 0xFF0000}));
    EXPECT_EQ(a.clips[1].sourceURL, roundabout) << "clips keep the path as given";
    // Shared storage shows that the lanes use the result of one decode and not copies of it.
    EXPECT_TRUE(a.clips[0].model.pyramids[0].sharesStorageWith(b.clips[0].model.pyramids[0]));
    EXPECT_EQ(b.clips[0].duration, 3);
}

TEST_F(MultiTrackEngineLoading, ClipsAreSortedNamedAndFreedOfOverlaps) {
    const auto ten = tone("Scene 12 Take 3.wav", 10);
    const auto four = tone("mix.final.wav", 4);
    const auto bare = tone("bare", 2);
    // Asks for 0 to 10 s, but the next clip starts at 5, so it ends there. Nothing of it returns
    // after that clip ends at 8.
    const auto first = clip(ten, 0, 10.0);
    const auto cut = clip(ten, 5, 3.0, 0, std::string("second"));
    // Two clips with the same start and length: the one listed later stays, and the earlier one
    // vanishes.
    const auto hidden = clip(four, 20, 1.0);
    const auto winner = clip(bare, 20, 1.0);
    // Only 3 s of the 4 s file remain after source second 1. Asked for 8 s, the clip would reach
    // into the one at 35; shortened, it gets the 3 s that exist and not the 5 s up to its
    // neighbour.
    const auto pastItsEnd = clip(four, 30, 8.0, 1);
    const auto next = clip(ten, 35, 1.0);
    // The same request with no clip behind it keeps its 8 s, because a duration is corrected only
    // where clips overlap.
    const auto lastPastEnd = clip(four, 50, 8.0, 1);
    run(engine->addTracks({
        {"overlaps", {}, {next, cut, first, hidden, winner, pastItsEnd, lastPastEnd}},
        {"defaults",
         {},
         {clip(ten, 0, std::nullopt, 4), clip(ten, 20, std::nullopt, 12), clip(four, 40), clip(bare, 50)}},
    }));
    ASSERT_EQ(engine->tracks().size(), 2u);
    struct Expected {
        kadro::Uuid id;
        double start, duration;
    };
    const std::vector<Expected> expected{{first.id, 0, 5},       {cut.id, 5, 3},   {winner.id, 20, 1},
                                         {pastItsEnd.id, 30, 3}, {next.id, 35, 1}, {lastPastEnd.id, 50, 8}};
    const auto& lane = engine->tracks()[0].clips;
    // Stops the test on a mismatch, since the loop below indexes `expected` by the lane's size.
    ASSERT_EQ(lane.size(), expected.size());
    for (std::size_t i = 0; i < lane.size(); ++i) {
        EXPECT_EQ(lane[i].id, expected[i].id) << i;
        EXPECT_EQ(lane[i].startTime, expected[i].start) << i;
        EXPECT_NEAR(lane[i].duration, expected[i].duration, 1e-9) << i;
    }
    EXPECT_EQ(lane[1].name, "second");

    const auto& defaults = engine->tracks()[1].clips;
    ASSERT_EQ(defaults.size(), 4u);
    // Unnamed clips take the file name without its last extension, so mix.final.wav gives
    // mix.final and a file without an extension keeps its name whole.
    EXPECT_EQ(defaults[0].name, "Scene 12 Take 3");
    EXPECT_EQ(defaults[0].duration, 6);
    // The file is 10 s long and the source starts at 12, so the rest is held at 0 and does not
    // become -2.
    EXPECT_EQ(defaults[1].duration, 0) << "a source start past the end";
    EXPECT_EQ(defaults[2].name, "mix.final");
    EXPECT_EQ(defaults[3].name, "bare");
}

TEST_F(MultiTrackEngineLoading, AFailingFileLeavesTheRestLoaded) {
    const auto good = tone("good.wav", 1);
    const auto missing = folder.path() / "missing.wav";
    // A keeps its one readable clip, B has none left and is dropped, and C is not affected by
    // either.
    run(engine->addTracks({{"A", {}, {clip(good, 0), clip(missing, 5)}},
                           {"B", {}, {clip(missing, 0)}},
                           {"C", {}, {clip(tone("other.wav", 1), 0)}}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(engine->tracks()[0].clips.size(), 1u);
    ASSERT_TRUE(engine->loadError());
    EXPECT_THROW(std::rethrow_exception(engine->loadError()), AudioFileLoadingError);
    const auto error = engine->loadError();
    run(engine->addTracks({placement("D", good)}));
    // Two exception pointers are equal only if they refer to the same exception object, so this
    // also rules out a newly stored error.
    EXPECT_EQ(engine->loadError(), error) << "a later success keeps the error";

    const auto steps = engine->history().undoStack().size();
    run(engine->addTracks({placement("E", missing)}));
    EXPECT_EQ(engine->history().undoStack().size(), steps) << "a load that changes nothing leaves no step";
}

TEST_F(MultiTrackEngineLoading, TheWindowAndASlowFileHoldLaterLanesBack) {
    // Two decodes may run at once. Both files are held before the load starts, which makes the
    // window full and keeps it so.
    engine = makeEngine(2);
    const auto a = tone("a.wav", 1), b = tone("b.wav", 1), c = tone("c.wav", 1);
    loader->hold(a);
    loader->hold(b);
    bool done = false;
    start(engine->addTracks({placement("A", a), placement("B", b), placement("C", c)}), done);
    drive([&] { return loader->started().size() == 2; });
    settle();
    // C is not queued at the gate either: the load itself waits before starting a third decode.
    EXPECT_EQ(engine->decodeGate().waiterCount(), 0) << "the third decode is not even started";

    loader->letGo(b);
    drive([&] { return loader->started().size() == 3; });
    EXPECT_EQ(loader->started().back(), c) << "the next file starts once a result arrives";
    // These two are B and C. Lanes appear in the order of the placements, so both wait for A
    // although they are decoded.
    drive([&] { return loader->finished() == 2; });
    settle();
    EXPECT_TRUE(engine->tracks().empty()) << "the slow first file holds every later lane";

    loader->letGo(a);
    drive([&] { return done; });
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    // A permit may come back slightly after the load reports its end, so this waits for the count
    // instead of checking it at once.
    drive([&] { return engine->decodeGate().availablePermits() == 2; }); // every permit comes back
}

TEST_F(MultiTrackEngineLoading, CancellationEndsTheWaitingDecodesAndKeepsWhatDecoded) {
    // With a single permit, A occupies the loader while the other files have to wait.
    engine = makeEngine(1);
    const auto a = tone("a.wav", 1), b = tone("b.wav", 1), c = tone("c.wav", 1);
    loader->hold(a);
    bool done = false;
    asio::cancellation_signal cancel;
    asio::co_spawn(main, engine->addTracks({placement("A", a), placement("B", b), placement("C", c)}),
                   asio::bind_cancellation_slot(cancel.slot(), [&](std::exception_ptr) { done = true; }));
    drive([&] { return loader->started().size() == 1; });
    cancel.emit(asio::cancellation_type::terminal);
    // The cancellation must reach the waiting work before A is released; otherwise the freed
    // permit could let B into the loader.
    settle();
    loader->letGo(a);
    drive([&] { return done; });
    settle();
    EXPECT_EQ(names(), std::vector<std::string>{"A"}) << "the decode inside the loader finished";
    EXPECT_EQ(loader->started().size(), 1u) << "the others never reached the loader";
    ASSERT_TRUE(engine->loadError());
    try {
        std::rethrow_exception(engine->loadError());
    } catch (const std::system_error& e) {
        // Comparing two error codes compares their categories too, so the code must be the generic
        // one and not merely an equivalent from another category.
        EXPECT_EQ(e.code(), std::make_error_code(std::errc::operation_canceled));
    }
    drive([&] { return engine->decodeGate().availablePermits() == 1; }); // every permit comes back
    EXPECT_EQ(engine->undoActionName(), "Add Tracks") << "the group closed";
}

TEST_F(MultiTrackEngineLoading, OneUndoStepPerLoadWithUniqueNames) {
    const auto file = tone("fx.wav", 1);
    addLanes({"Dialogue", "Dialogue 1"});
    // Names are compared without regard to case but keep their own spelling: dialogue clashes with
    // Dialogue, number 1 is taken, and it becomes dialogue 2.
    run(engine->addTracks(
        {placement("FX", file), placement("FX", file), placement("FX", file), placement("dialogue", file)}));
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Dialogue", "Dialogue 1", "FX", "FX 1", "FX 2", "dialogue 2"}));
    for (std::size_t i = 0; i < engine->tracks().size(); ++i)
        EXPECT_EQ(engine->tracks()[i].index, std::int64_t(i));
    EXPECT_EQ(engine->tracks()[3].sourceName, "FX");
    EXPECT_EQ(engine->undoActionName(), "Add Tracks");
    // One step comes from addLanes, whose history is not cleared here, and one from the load of
    // four lanes.
    ASSERT_EQ(engine->history().undoStack().size(), 2u);
    engine->undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"Dialogue", "Dialogue 1"})) << "the whole load in one step";
}

TEST_F(MultiTrackEngineLoading, WholeFilesSplitOrTrimmed) {
    // One second each of silence, sound, silence and sound, so there are two sounding parts and
    // the first begins 1 s into the file.
    const auto gaps = wav("gaps.wav", spans(8000, {{1.0, 0}, {1.0, 0.6f}, {1.0, 0}, {1.0, 0.6f}}));
    const auto silent = wav("silent.wav", spans(8000, {{2.0, 0}}));
    // The two flags ask for splitting at silence and for trimming it. When both are set, splitting
    // wins and the lane gets two clips.
    run(engine->addTrack(gaps, "split", 10, true, true, {"fx", 1}));
    run(engine->addTrack(gaps, "trimmed", 10, false, true, {}));
    run(engine->addTrack(gaps, "whole", 10, false, false, {}));
    run(engine->addTrack(silent, "quiet", 0, true, false, {}));
    run(engine->addTrack(folder.path() / "none.wav", "missing", 0, false, false, {}));
    EXPECT_EQ(names(), (std::vector<std::string>{"split", "trimmed", "whole", "quiet"}));
    const auto& lanes = engine->tracks();
    EXPECT_EQ(lanes[0].clips.size(), 2u) << "split, not trimmed";
    EXPECT_EQ(lanes[0].category, (TrackCategory{"fx", 1}));
    ASSERT_EQ(lanes[1].clips.size(), 1u);
    // Placed at 10 with 1 s of leading silence removed, the clip begins at 11; the tolerance
    // allows for the coarseness of silence detection.
    EXPECT_NEAR(lanes[1].clips[0].startTime, 11, 0.04);
    EXPECT_EQ(lanes[2].clips[0].startTime, 10);
    EXPECT_EQ(lanes[2].clips[0].duration, 4);
    // A clip made by addTrack is named after the lane and not after the file, which is called
    // gaps.
    EXPECT_EQ(lanes[2].clips[0].name, "whole");
    EXPECT_EQ(lanes[2].clips[0].sourceURL, gaps);
    EXPECT_TRUE(lanes[3].clips.empty()) << "nothing sounds";
    EXPECT_THROW(std::rethrow_exception(engine->loadError()), AudioFileLoadingError);
    EXPECT_EQ(engine->undoActionName(), "Add Track");
}

TEST_F(MultiTrackEngineLoading, AppendsWithinThePauseArePublishedTogether) {
    // Sleeps on this clock stay parked until the test advances it, so the test decides when a
    // flush wakes.
    const auto waiting = std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    engine = makeEngine(3, waiting);
    const auto file = tone("one.wav", 1);
    std::vector<std::size_t> published;
    engine->tracks.subscribe([&](const std::vector<Track>& lanes) { published.push_back(lanes.size()); });
    // Waits until the given number of sleeps has been requested in total and the latest is still
    // parked. Advancing earlier could miss a sleep that has not begun.
    const auto parked = [&](std::size_t sleeps) {
        drive([&] { return waiting->sleeps().size() == sleeps && waiting->parkedSleeps() == 1; });
    };
    bool first = false, second = false, third = false;
    start(engine->addTrack(file, "A", 0, false, false, {}), first);
    parked(1); // the flush's first 10 ms
    waiting->advance(5ms);
    start(engine->addTrack(file, "B", 0, false, false, {}), second);
    // B must be decoded and its permit returned before the clock moves, so that its lane is there
    // when the flush wakes at 10 ms.
    drive([&] { return loader->finished() == 2 && engine->decodeGate().availablePermits() == 3; });
    settle();
    waiting->advance(5ms);
    parked(2); // lanes kept coming: 40 ms more
    EXPECT_TRUE(published.empty());
    waiting->advance(40ms);
    // An addTrack call ends only after its lane has been published, so both flags turn true with
    // the same flush.
    drive([&] { return first && second; });
    EXPECT_EQ(published, std::vector<std::size_t>{2}) << "one change for both";

    start(engine->addTrack(file, "C", 0, false, false, {}), third);
    parked(3);
    EXPECT_EQ(waiting->sleeps().back(), std::chrono::nanoseconds(10ms)) << "a new flush";
    waiting->advance(10ms);
    drive([&] { return third; });
    EXPECT_EQ(published, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(player->calls, (std::vector<std::string>{"setTracks", "setGains", "setTracks", "setGains"}));
}

TEST_F(MultiTrackEngineLoading, AStreamOfAppendsIsGatheredForAtMost300Ms) {
    const auto waiting = std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    engine = makeEngine(3, waiting);
    const auto file = tone("one.wav", 1);
    std::vector<std::size_t> published;
    engine->tracks.subscribe([&](const std::vector<Track>& lanes) { published.push_back(lanes.size()); });
    // An array of real bools, so each element can be passed to start by reference; it never moves
    // its elements as a vector might.
    std::array<bool, 10> done{};
    start(engine->addTrack(file, "L", 0, false, false, {}), done[0]);
    drive([&] { return waiting->sleeps().size() == 1; });
    for (std::size_t i = 1; i < done.size(); ++i) {
        start(engine->addTrack(file, "L", 0, false, false, {}), done[i]); // arrives before each wake
        drive(
            [&] { return loader->finished() == int(i + 1) && engine->decodeGate().availablePermits() == 3; });
        settle();
        // Advances by exactly the latest pause, 10 ms at first and 40 ms after that, which wakes
        // the flush once per round.
        waiting->advance(waiting->sleeps().back());
        // The last round begins no further pause, so waiting for one would never end.
        if (i + 1 < done.size()) drive([&] { return waiting->sleeps().size() == i + 1; });
    }
    drive([&] { return std::all_of(done.begin(), done.end(), [](bool d) { return d; }); });
    EXPECT_EQ(published, std::vector<std::size_t>{10}) << "one change once 300 ms had passed";
    std::vector<kadro::Duration> pauses{10ms};
    // The wakes come at 10, 50, 90 and so on up to 290 ms. That is still below 300, so one more
    // pause runs to 330, making eight of 40 ms after the first.
    pauses.insert(pauses.end(), 8, std::chrono::nanoseconds(40ms));
    EXPECT_EQ(waiting->sleeps(), pauses) << "no pause begins after 300 ms";
    EXPECT_EQ(engine->tracks().back().name, "L 9");
}

TEST_F(MultiTrackEngineLoading, AReleasedEngineLetsItsFlushEndWithoutEffect) {
    const auto waiting = std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    engine = makeEngine(3, waiting);
    bool done = false;
    start(engine->addTrack(tone("one.wav", 1), "A", 0, false, false, {}), done);
    // Makes sure the flush is already asleep, so that the engine goes away in the middle of its
    // pause.
    drive([&] { return waiting->sleeps().size() == 1; });
    engine.reset();
    waiting->advance(10ms);
    settle();
    // The woken flush finds no engine to work on: the waiting addTrack does not report an end, and
    // the player receives nothing.
    EXPECT_FALSE(done);
    EXPECT_TRUE(player->calls.empty());
}
