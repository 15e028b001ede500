// Clip transfer, range moves and the deletion guard against the stand-in over real gRPC: every outcome
// is read back from the stand-in's session, faults staged per call.
#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/Gestures/ProToolsGestures.h"
#include "KadroApp/Pipeline/Gestures/TrackDeletionGuard.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <gmock/gmock.h>

#include <tuple>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Fault = standin::StagedFault::Kind;

class ClipTransferOnStandIn : public LiveSessionFixture {
protected:
    // The source span is as long as the clip on the timeline: start 48000, length 96000 and source
    // start 200 give the source 200 to 96200. The name is copied, not moved, because the file path
    // after it reads it again.
    static standin::StandInClip clip(std::string name, std::string track, std::int64_t start,
                                     std::int64_t length, std::int64_t sourceStart = 0) {
        return {name, "/Audio/" + name + ".wav", std::move(track), start, sourceStart, sourceStart + length};
    }
    static standin::StandInTrack stereo(std::string name) {
        auto t = audio(std::move(name));
        t.format = standin::StandInTrack::Format::stereo;
        return t;
    }

    // Source "Staging" with clips a, b, c at 0, 5000 and 10000 (1000 samples each), empty "Dialog".
    void openStaging() {
        openSession([](standin::StandInSession& s) {
            s.addTrack(audio("Staging"));
            s.addTrack(audio("Dialog"));
            // The gaps matter to the tests: 2000 to 4000 holds no clip, and b moved back by 1500
            // samples to 3500 to 4500 still touches neither a nor c.
            s.clips = {clip("a", "Staging", 0, 1000), clip("b", "Staging", 5000, 1000),
                       clip("c", "Staging", 10000, 1000)};
        });
    }
    // Each end is start plus length, so b at 5000 with 1000 samples is {5000, 6000}. Keep these in
    // step with the clips of openStaging.
    static std::vector<SampleRange> stagingRanges() { return {{0, 1000}, {5000, 6000}, {10000, 11000}}; }

    // "name@start" of each clip on the track, in session order.
    std::vector<std::string> on(const std::string& track) {
        // The order shows which clips were pasted: a pasted clip goes to the end of the session's
        // list, even if it returns to the track and position it was cut from.
        std::vector<std::string> out;
        for (const auto& c : session().clips)
            if (c.track == track) out.push_back(c.name + "@" + std::to_string(c.start));
        return out;
    }
    // The nth call of the command gets the fault, counting from 1. Command number and nth go into
    // the message, so a test can tell from a failure's text which staged call caused it.
    void stage(ptsl::CommandId command, Fault kind, std::uint64_t nth) {
        standin::StagedFault fault;
        fault.kind = kind;
        fault.message = "staged " + std::to_string(command) + " #" + std::to_string(nth);
        standIn.host().stage(command, fault, nth);
    }
    std::size_t count(ptsl::CommandId command) { return requestsOf(command).size(); }
    // The edit calls in the order sent: "select", "tracks", "cut", "paste".
    std::vector<std::string> edits() {
        // Requests of other kinds, such as the session text exports, are left out, so an expected
        // sequence does not depend on how often the session was read.
        std::vector<std::string> out;
        for (const auto& r : standIn.host().requests()) {
            const auto id = r.command;
            if (id == ptsl::CId_SetTimelineSelection)
                out.push_back("select");
            else if (id == ptsl::CId_SelectTracksByName)
                out.push_back("tracks");
            else if (id == ptsl::CId_Cut)
                out.push_back("cut");
            else if (id == ptsl::CId_Paste)
                out.push_back("paste");
        }
        return out;
    }
    // Makes a new ClipTransfer for each call, so nothing one transfer remembers reaches the next.
    // The local object has to outlive the coroutine it starts, which holds because run returns
    // only with the finished result.
    ClipTransferResult transfer(std::vector<ClipTransferMove> moves, std::string destination,
                                ClipTransferOptions options = {}) {
        ClipTransfer transfer(*facade, options);
        return run(transfer.run(std::move(moves), std::move(destination)));
    }
    void SetUp() override {
        LiveSessionFixture::SetUp();
        facade = facadeFor();
    }
    // Made once per test and kept while a table-driven test opens one session after another.
    std::shared_ptr<LiveProToolsSession> facade;
};

TEST_F(ClipTransferOnStandIn, MoveRangesCutsAndPastesEachRangeInOrderWithItsPauses) {
    openStaging();
    run(ProToolsGestures::moveRanges(stagingRanges(), "Staging", "Dialog", *facade));
    EXPECT_THAT(on("Staging"), IsEmpty());
    EXPECT_THAT(on("Dialog"), ElementsAre("a@0", "b@5000", "c@10000"));
    // The timeline range and the track are selected anew before the paste as well as before the
    // cut, which makes six edit calls per range and eighteen in all.
    std::vector<std::string> perRange{"select", "tracks", "cut", "select", "tracks", "paste"}, expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), perRange.begin(), perRange.end());
    EXPECT_EQ(edits(), expected);
    using std::chrono::milliseconds;
    // The pauses line up with the six edits: 50 ms for each of the two selections and 200 ms for
    // the cut or paste. The whole list is compared, so one sleep more, such as a wait before a
    // retry, would fail the test.
    std::vector<Duration> pauses;
    for (int i = 0; i < 3; ++i)
        for (int ms : {50, 50, 200, 50, 50, 200})
            pauses.push_back(milliseconds(ms));
    EXPECT_EQ(clock->sleeps(), pauses);
}

TEST_F(ClipTransferOnStandIn, MovesOntoTheirOwnTracksShareOneReadAfterThemAll) {
    // Staging's a and b go to Dialog, Other's c to Fx; then Dialog's (a and b, known only after a fresh
    // read) to Fx as well.
    openSession([](standin::StandInSession& s) {
        for (const char* name : {"Staging", "Other", "Dialog", "Fx"})
            s.addTrack(audio(name));
        s.clips = {clip("a", "Staging", 0, 1000), clip("b", "Staging", 5000, 1000),
                   clip("c", "Other", 10000, 1000)};
    });
    // Parsed before any move, so this text shows Dialog as empty. It has to come before the next
    // line's count, since reading the report is itself an export.
    const auto before = norvi::protools::SessionTextParser::parse(run(facade->sessionReport()));
    const auto readsBefore = count(ptsl::CId_ExportSessionInfoAsText);
    ClipTransfer transfer(*facade);
    // Each move is its source tracks, a sample range and a shift, followed by the destination. The
    // third takes from Dialog, which the first one fills, so the text from before cannot say what
    // it will move.
    const auto results = run(transfer.runEach({{{{"Staging"}, {0, 20000}, 0}, "Dialog"},
                                               {{{"Other"}, {0, 20000}, 0}, "Fx"},
                                               {{{"Dialog"}, {0, 6000}, 0}, "Fx"}},
                                              before));

    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results)
        EXPECT_TRUE(result.succeeded()) << ClipTransferResult::describe(result.lost);
    EXPECT_EQ(results[2].moved.size(), 2u) << "a and b, which only the fresh read shows on Dialog";
    // The clips reach Fx in separate pastes, c from Other and then a and b from Dialog, so their
    // order in the session is left open.
    EXPECT_THAT(on("Fx"), ::testing::UnorderedElementsAre("a@0", "b@5000", "c@10000"));
    EXPECT_THAT(on("Staging"), IsEmpty());
    EXPECT_THAT(on("Dialog"), IsEmpty());
    EXPECT_EQ(count(ptsl::CId_ExportSessionInfoAsText) - readsBefore, 2u)
        << "one before the move from a touched track, one confirming all three";
}

// In lanes each source lands on its own track in one cut and one paste; a paste that never acts puts
// every lane back; lanes that do not fit their sources cut nothing.
TEST_F(ClipTransferOnStandIn, LanesMoveEachSourceOntoItsOwnTrackInOneCutAndPaste) {
    const struct {
        const char* what;
        std::vector<std::string> lanes;
        // Pastes that fail from the case's first one on. The transfer may try twice, so 2 uses up
        // both tries and the third paste, which puts the clips back, goes through.
        int failingPastes;
        std::vector<std::string> onDx, onFx, onA;
        // Cuts sent, not cuts per source: A and B leave together in one. It is 0 where three lanes
        // face two sources, since that mismatch is found before anything is cut.
        std::size_t cuts;
    } cases[] = {
        {"both land", {"DX copy", "FX copy"}, 0, {"a@0", "a2@8000"}, {"b@3000"}, {}, 1},
        {"pastes never act", {"DX copy", "FX copy"}, 2, {}, {}, {"a@0", "a2@8000"}, 1},
        {"one lane for two sources", {"DX copy", "FX copy", "A"}, 0, {}, {}, {"a@0", "a2@8000"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openSession([](standin::StandInSession& s) {
            for (const char* name : {"DX copy", "FX copy", "A", "B"})
                s.addTrack(audio(name));
            s.clips = {clip("a", "A", 0, 1000), clip("a2", "A", 8000, 1000), clip("b", "B", 3000, 1000)};
        });
        // Staged after the session is opened. The numbers start at 1 for each case, although
        // earlier cases have sent pastes too.
        for (int n = 1; n <= c.failingPastes; ++n)
            stage(ptsl::CId_Paste, Fault::failWithoutActing, static_cast<std::uint64_t>(n));
        const auto cutsBefore = count(ptsl::CId_Cut);
        const auto before = norvi::protools::SessionTextParser::parse(run(facade->sessionReport()));
        ClipTransfer transfer(*facade, {.pasteAttempts = 2});
        // Lanes pair with sources by position: A goes to "DX copy" and B to "FX copy".
        const auto results = run(transfer.runEach({{{{"A", "B"}, {0, 20000}, 0}, "", c.lanes}}, before));

        ASSERT_EQ(results.size(), 1u);
        // A case succeeds only if no paste fails and its lanes fit; the row with 0 cuts has no
        // failing paste and still must not succeed.
        const bool lands = c.failingPastes == 0 && c.cuts > 0;
        EXPECT_EQ(results[0].succeeded(), lands) << ClipTransferResult::describe(results[0].lost);
        EXPECT_EQ(on("DX copy"), c.onDx);
        EXPECT_EQ(on("FX copy"), c.onFx);
        EXPECT_EQ(on("A"), c.onA);
        EXPECT_EQ(count(ptsl::CId_Cut) - cutsBefore, c.cuts);
        if (lands) EXPECT_EQ(results[0].moved.size(), 3u);
    }
}

TEST_F(ClipTransferOnStandIn, APasteFailingOnTheSecondOfThreeRangesLeavesItOnItsSource) {
    openStaging();
    // moveRanges sends one paste per range here, so the second paste is the one for b; a has
    // landed by then and c has not been cut.
    stage(ptsl::CId_Paste, Fault::failWithoutActing, 2);
    const auto failure =
        anyFailure(ProToolsGestures::moveRanges(stagingRanges(), "Staging", "Dialog", *facade));
    // The text is the one stage builds from the command and nth, 22 being the paste command's
    // number.
    EXPECT_THAT(describeFailure(failure), ::testing::HasSubstr("staged 22 #2"));
    EXPECT_THAT(on("Dialog"), ElementsAre("a@0"));
    // b comes after c because it was cut and pasted back, which put it at the end of the list.
    EXPECT_THAT(on("Staging"), ElementsAre("c@10000", "b@5000"));
    // Cuts for a and b only: the failure ends the run before the third range, so c never leaves
    // its track.
    EXPECT_EQ(count(ptsl::CId_Cut), 2u);
    EXPECT_EQ(count(ptsl::CId_Paste), 3u); // a, b onto Dialog, b back onto Staging
    // ElementsAre with a single matcher also demands that the failure is logged exactly once.
    EXPECT_THAT(
        log.messages("[Transfer] Paste onto", "ptsl"),
        ElementsAre(::testing::AllOf(
            ::testing::StartsWith("[Transfer] Paste onto \"Dialog\" failed, putting the clip(s) back on "
                                  "[\"Staging\"]: "),
            ::testing::HasSubstr("staged 22 #2"))));
}

// One range under each fault: where the clip ends, how the transfer reports it and how often cut and paste
// were sent. A call that acted before failing is never sent again.
TEST_F(ClipTransferOnStandIn, FaultsAreCheckedInTheSessionBeforeAnythingIsRepeated) {
    struct Staged {
        ptsl::CommandId command;
        Fault kind;
        std::uint64_t nth;
    };
    const struct {
        const char* name;
        std::vector<Staged> faults;
        // The cases with default options end at the first refusal; those that may try again raise
        // cutAttempts or pasteAttempts to 2.
        ClipTransferOptions options;
        // Decides both the session and the report: "destination" means the clip is in moved,
        // "source" in putBack and "neither" in lost, with the other two lists empty.
        const char* where; // "source", "destination" or "neither"
        // Requests sent, refused ones included, and a put-back counts as a paste. A refused paste
        // followed by its put-back is therefore 1 cut and 2 pastes, and a cut refused once and
        // then repeated is 2 cuts.
        std::size_t cuts, pastes;
        // True also where the clip is back on its source: a put-back keeps the clip, but the move
        // has still failed.
        bool fails;
    } cases[] = {
        {"paste refused: put back",
         {{ptsl::CId_Paste, Fault::failWithoutActing, 1}},
         {},
         "source",
         1,
         2,
         true},
        {"put-back refused too: lost",
         {{ptsl::CId_Paste, Fault::failWithoutActing, 1}, {ptsl::CId_Paste, Fault::failWithoutActing, 2}},
         {},
         "neither",
         1,
         2,
         true},
        {"put-back acted then failed",
         {{ptsl::CId_Paste, Fault::failWithoutActing, 1}, {ptsl::CId_Paste, Fault::actThenFail, 2}},
         {},
         "source",
         1,
         2,
         true},
        {"cut acted then failed",
         {{ptsl::CId_Cut, Fault::actThenFail, 1}},
         {.cutAttempts = 2},
         "destination",
         1,
         1,
         false},
        {"paste acted then failed",
         {{ptsl::CId_Paste, Fault::actThenFail, 1}},
         {.pasteAttempts = 2},
         "destination",
         1,
         1,
         false},
        {"cut refused", {{ptsl::CId_Cut, Fault::failWithoutActing, 1}}, {}, "source", 1, 0, true},
        {"cut refused, tried again",
         {{ptsl::CId_Cut, Fault::failWithoutActing, 1}},
         {.cutAttempts = 2},
         "destination",
         2,
         1,
         false},
        {"paste refused, tried again",
         {{ptsl::CId_Paste, Fault::failWithoutActing, 1}},
         {.pasteAttempts = 2},
         "destination",
         1,
         2,
         false},
        {"selection refused",
         {{ptsl::CId_SelectTracksByName, Fault::failWithoutActing, 1}},
         {},
         "source",
         0,
         0,
         true},
    };
    // Where a call acted and then failed, the options leave a second try open, yet one cut and one
    // paste are expected. The session already shows the effect, so the try is not used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openSession([](standin::StandInSession& s) {
            s.addTrack(audio("Src"));
            s.addTrack(audio("Dst"));
            s.clips = {clip("line", "Src", 4000, 2000)};
        });
        // Differences from here on count this case's requests alone, whatever the cases before it
        // have sent.
        const auto cutsBefore = count(ptsl::CId_Cut), pastesBefore = count(ptsl::CId_Paste);
        for (const auto& f : c.faults)
            stage(f.command, f.kind, f.nth);
        // The range is exactly the clip's extent, 4000 to 4000 + 2000.
        const auto result = transfer({{{"Src"}, {4000, 6000}, 0}}, "Dst", c.options);

        const TransferredClip line{"Src", "line", {4000, 6000}};
        const std::string where = c.where;
        EXPECT_EQ(on("Src"),
                  where == "source" ? std::vector<std::string>{"line@4000"} : std::vector<std::string>{});
        EXPECT_EQ(on("Dst"), where == "destination" ? std::vector<std::string>{"line@4000"}
                                                    : std::vector<std::string>{});
        EXPECT_EQ(result.moved, where == "destination" ? std::vector{line} : std::vector<TransferredClip>{});
        // putBack also lists a clip that never left its source, as after a refused cut or a
        // refused selection, where no paste was sent at all.
        EXPECT_EQ(result.putBack, where == "source" ? std::vector{line} : std::vector<TransferredClip>{});
        EXPECT_EQ(result.lost, where == "neither" ? std::vector{line} : std::vector<TransferredClip>{});
        EXPECT_EQ(result.failure != nullptr, c.fails);
        EXPECT_EQ(result.succeeded(), !c.fails);
        EXPECT_EQ(count(ptsl::CId_Cut) - cutsBefore, c.cuts);
        EXPECT_EQ(count(ptsl::CId_Paste) - pastesBefore, c.pastes);
    }
}

TEST_F(ClipTransferOnStandIn, LostClipsFailMoveRangesByTrackAndClipName) {
    openStaging();
    // With 0 as nth, both the paste onto Dialog and the one that should return b to Staging fail.
    // After the cut, b is then on neither track.
    stage(ptsl::CId_Paste, Fault::failWithoutActing, 0);
    try {
        run(ProToolsGestures::moveRanges({{5000, 6000}}, "Staging", "Dialog", *facade));
        // Reached only if moveRanges returns normally; without it the test would pass when nothing
        // is thrown.
        ADD_FAILURE() << "expected a failure";
    } catch (const ClipTransferError& e) {
        // The error carries the lost clip with its source track and its old range, which is what
        // someone needs to restore it by hand.
        EXPECT_THAT(e.lost(), ElementsAre(TransferredClip{"Staging", "b", {5000, 6000}}));
        EXPECT_THAT(e.what(), ::testing::EndsWith("; clip(s) lost: Staging: b"));
    }
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Staging", "Dialog"));
    EXPECT_THAT(log.messages("[Transfer] Clip(s) on neither", "ptsl"),
                ElementsAre("[Transfer] Clip(s) on neither [\"Staging\"] nor \"Dialog\": Staging: b"));
}

// Two monos cut together over the span of both onto a stereo track: each channel keeps its exact material,
// the right one's clip beyond the left's range included; the guard then deletes the emptied monos only.
TEST_F(ClipTransferOnStandIn, TwoMonosLandOnAStereoTrackAndTheGuardDeletesOnlyEmptyTracks) {
    openSession([](standin::StandInSession& s) {
        s.addTrack(stereo("Dialog_stereo_merge"));
        s.addTrack(audio("Dialog_L"));
        s.addTrack(audio("Dialog_R"));
        s.addTrack(folder("Music"));
        s.addTrack(audio("Score", "Music"));
        s.addTrack(audio("Empty"));
        // Both start at 48000, but left ends at 96000 and right at 144000. Their source starts,
        // 100 and 200, differ so that a mix-up of the two channels' material would show.
        s.clips = {clip("left", "Dialog_L", 48000, 48000, 100), clip("right", "Dialog_R", 48000, 96000, 200),
                   clip("theme", "Score", 0, 1000)};
    });
    const auto text = norvi::protools::SessionTextParser::parse(run(facade->sessionReport()));
    const auto span = ClipTransfer::clipSpan(text, {"Dialog_L", "Dialog_R"});
    // The span runs from the earliest start to the latest end of the two tracks, 48000 to 144000.
    // It is an assertion because the span is dereferenced next, which needs a value.
    ASSERT_EQ(span, (SampleRange{48000, 144000}));
    const auto result = transfer({{{"Dialog_L", "Dialog_R"}, *span, 0}}, "Dialog_stereo_merge");
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.moved.size(), 2u);
    std::vector<standin::StandInClip> landed;
    for (const auto& c : session().clips)
        if (c.track == "Dialog_stereo_merge") landed.push_back(c);
    ASSERT_EQ(landed.size(), 2u);
    // Dialog_L stands above Dialog_R in the session, so it lands on channel 1. Its source still
    // ends at 48100: the wider range of the cut has not stretched it.
    EXPECT_EQ(std::tie(landed[0].name, landed[0].channel, landed[0].start, landed[0].sourceStart,
                       landed[0].sourceEnd),
              std::tuple("left", 1, 48000, 100, 48100));
    EXPECT_EQ(std::tie(landed[1].name, landed[1].channel, landed[1].start, landed[1].sourceStart,
                       landed[1].sourceEnd),
              std::tuple("right", 2, 48000, 200, 96200));

    // One name for each answer of the guard: two tracks the transfer has just emptied, a folder, a
    // track with a clip, a track that was empty from the start and a name the session does not
    // have.
    const std::vector<std::string> asked{"Dialog_L", "Dialog_R", "Music", "Score", "Empty", "Nowhere"};
    const auto outcome = run(TrackDeletionGuard::deleteTracks(*facade, asked));
    // The two monos count as empty only because the transfer came first; before it, both held a
    // clip.
    EXPECT_THAT(outcome.deleted, ElementsAre("Dialog_L", "Dialog_R", "Empty"));
    using Keep = TrackDeletionGuard::Keep;
    EXPECT_THAT(outcome.kept, ElementsAre(TrackDeletionGuard::Kept{"Music", Keep::folder},
                                          TrackDeletionGuard::Kept{"Score", Keep::holdsClips},
                                          TrackDeletionGuard::Kept{"Nowhere", Keep::unlisted}));
    // "Dialog_stereo_merge" was not among the names asked for, and Score keeps its place in the
    // Music folder.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog_stereo_merge", "Music", "Score"));
}

// A stereo clip is one row per channel in the session text and one clip in the result.
TEST_F(ClipTransferOnStandIn, AStereoClipIsReportedOnce) {
    openSession([](standin::StandInSession& s) {
        s.addTrack(stereo("Wide"));
        s.addTrack(stereo("Wider"));
        // The second channel's row: same name, position and source as the first, told apart by its
        // channel alone.
        auto right = clip("both", "Wide", 100, 900);
        right.channel = 2;
        s.clips = {clip("both", "Wide", 100, 900), right};
    });
    const auto result = transfer({{{"Wide"}, {0, 2000}, 0}}, "Wider");
    EXPECT_TRUE(result.succeeded());
    EXPECT_THAT(result.moved, ElementsAre(TransferredClip{"Wide", "both", {100, 1000}}));
    // The session still holds both rows on the new track; only the result folds them into one
    // clip.
    EXPECT_THAT(on("Wider"), ElementsAre("both@100", "both@100"));
}

// The clipboard holds the cut tracks in session order: with the right mono above the left one, the left
// clip lands on the second channel. A clip on another channel than the one it moved to has not moved.
TEST_F(ClipTransferOnStandIn, AClipOnAnotherChannelThanItsOwnIsNotTakenForMoved) {
    openSession([](standin::StandInSession& s) {
        s.addTrack(stereo("Boom"));
        // The right mono is added first on purpose of this case's order: the clipboard follows the
        // session, not the order in which the move names its sources, so right takes channel 1 and
        // left channel 2.
        s.addTrack(audio("Boom_R"));
        s.addTrack(audio("Boom_L"));
        s.clips = {clip("left", "Boom_L", 100, 900), clip("right", "Boom_R", 3000, 900)};
    });
    const auto result = transfer({{{"Boom_L", "Boom_R"}, {0, 5000}, 0}}, "Boom");
    EXPECT_FALSE(result.succeeded());
    EXPECT_THAT(result.moved, IsEmpty());
    // Both clips are on Boom, at their own positions, but on each other's channel. They are gone
    // from their sources and not where they belong, so they count as lost.
    EXPECT_THAT(result.lost, ElementsAre(TransferredClip{"Boom_L", "left", {100, 1000}},
                                         TransferredClip{"Boom_R", "right", {3000, 3900}}));
}

TEST_F(ClipTransferOnStandIn, AShiftedPasteMovesClipsAlongTheirOwnTrack) {
    openStaging();
    // The last number shifts the paste, in samples: 5000 - 1500 = 3500. Source and destination are
    // the same track here, so only the start tells the moved clip from the one that was cut.
    const auto result = transfer({{{"Staging"}, {5000, 6000}, -1500}}, "Staging");
    EXPECT_TRUE(result.succeeded());
    EXPECT_THAT(on("Staging"), ElementsAre("a@0", "c@10000", "b@3500"));
}

// Pasting at the cut's selection: a move without a shift selects only the destination track before its
// paste; a shifted move selects its stretch again.
TEST_F(ClipTransferOnStandIn, APasteAtTheCutSelectsTheTimelineAgainOnlyForAShift) {
    openStaging();
    ClipTransferOptions options;
    options.pasteAtCut = true;
    EXPECT_TRUE(transfer({{{"Staging"}, {0, 1000}, 0}}, "Dialog", options).succeeded());
    EXPECT_TRUE(transfer({{{"Staging"}, {5000, 6000}, -1500}}, "Staging", options).succeeded());
    EXPECT_THAT(on("Dialog"), ElementsAre("a@0"));
    EXPECT_THAT(on("Staging"), ElementsAre("c@10000", "b@3500"));
    // The first move needs five edit calls, with no "select" between cut and paste. The second
    // needs six, because its paste goes to 3500 and not to the 5000 the cut had selected.
    EXPECT_EQ(edits(), (std::vector<std::string>{"select", "tracks", "cut", "tracks", "paste", "select",
                                                 "tracks", "cut", "select", "tracks", "paste"}));
}

// Against a text the caller holds, the only read is the one confirming the move, kept for the caller.
TEST_F(ClipTransferOnStandIn, AMoveAgainstAKnownTextReadsOnlyToConfirmIt) {
    openStaging();
    const auto before = norvi::protools::SessionTextParser::parse(run(facade->sessionReport()));
    const auto reads = count(ptsl::CId_ExportSessionInfoAsText);
    ClipTransfer transfer(*facade);
    // The range takes in a and b, which end at 1000 and 6000, and leaves c at 10000 where it is.
    const auto result = run(transfer.run({{{"Staging"}, {0, 6000}, 0}}, "Dialog", before));
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.moved.size(), 2u);
    // Checked before the comparison below, which exports the session text once more and would
    // raise the count.
    EXPECT_EQ(count(ptsl::CId_ExportSessionInfoAsText) - reads, 1u);
    // An assertion, since the next line dereferences the text.
    ASSERT_TRUE(transfer.confirmedText());
    EXPECT_EQ(*transfer.confirmedText(),
              norvi::protools::SessionTextParser::parse(run(facade->sessionReport())));
}

TEST_F(ClipTransferOnStandIn, AnAbsentDestinationCutsNothingAndARangeWithoutClipsSendsNothing) {
    openStaging();
    const auto absent = transfer({{{"Staging"}, {0, 1000}, 0}}, "Nowhere");
    EXPECT_EQ(describeFailure(absent.failure), "The track \"Nowhere\" is not in the session");
    // Nothing was cut, yet a is reported as put back: the list says that the clip is on its
    // source, not that a paste returned it.
    EXPECT_THAT(absent.putBack, ElementsAre(TransferredClip{"Staging", "a", {0, 1000}}));
    // The range lies between a's end at 1000 and b's start at 5000. Having no clip to move is a
    // success, not a failure.
    const auto bare = transfer({{{"Staging"}, {2000, 4000}, 0}}, "Dialog");
    EXPECT_TRUE(bare.succeeded());
    // Covers both transfers: not even a selection was sent, neither for the absent track nor for
    // the empty range.
    EXPECT_THAT(edits(), IsEmpty());
    EXPECT_THAT(on("Staging"), ElementsAre("a@0", "b@5000", "c@10000"));
}

} // namespace
} // namespace kadro::testing
