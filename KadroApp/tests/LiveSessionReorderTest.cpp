// Track order and folder moves through the temporary folder, against the stand-in over real gRPC.
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Landing = standin::StandInUserInterface::Landing;
using Layout = std::vector<std::pair<std::string, std::string>>;

asio::awaitable<void> stoppedReorder(std::shared_ptr<LiveProToolsSession> facade) {
    auto reordering = facade->reorderTracks(std::vector<std::string>{"B", "A"});
    co_await std::move(reordering);
}

class LiveSessionReorder : public LiveSessionFixture {
protected:
    void scriptLandings(std::vector<Landing> landings) {
        withUI([&](auto& ui) { ui.moveLandings = std::move(landings); });
    }
    std::ptrdiff_t moveGestures() {
        const auto performed = withUI([](auto& ui) { return ui.performed; });
        return std::count(performed.begin(), performed.end(), "moveTo");
    }
    ProToolsSessionError failureOf(asio::awaitable<void> work) {
        try {
            run(std::move(work));
        } catch (const ProToolsSessionError& e) {
            return e;
        }
        ADD_FAILURE() << "expected a session error";
        return ProToolsSessionError::tracksMissingAfterReorder({});
    }
};

TEST_F(LiveSessionReorder, FullLandingsOrderEachFolderAmongItsOwnTracks) {
    auto facade = facadeFor();
    openLayout({"A", "B", "+Dlg", "Dlg/X", "Dlg/Y", "C"});
    run(facade->reorderTracks({"C", "A", "", "B", "Y", "X", "C", "Absent"}));
    EXPECT_EQ(layout(), (Layout{{"C", ""}, {"A", ""}, {"B", ""}, {"Dlg", ""}, {"Y", "Dlg"}, {"X", "Dlg"}}));
    EXPECT_THAT(log.messages("[Reorder] Moving", "automation"),
                ElementsAre("[Reorder] Moving [\"C\"] above \"A\", out through 'Top'",
                            "[Reorder] Moving [\"X\"] below \"Y\", out through 'Dlg'"));
    EXPECT_THAT(log.messages("[Reorder] Pro Tools has", "automation"),
                ElementsAre("[Reorder] Pro Tools has the order: 2 move(s)"));

    // In order already: nothing moves; fewer than two names: nothing is even read.
    const auto reads = requestsOf(ptsl::CId_GetTrackList).size();
    run(facade->reorderTracks({"Y", "Y", ""}));
    EXPECT_EQ(requestsOf(ptsl::CId_GetTrackList).size(), reads);
    run(facade->reorderTracks({"C", "B"}));
    EXPECT_THAT(log.messages("[Reorder] Pro Tools already", "automation"),
                ElementsAre("[Reorder] Pro Tools already has the order (2 tracks)"));
    EXPECT_EQ(moveGestures(), 4);
}

// Only the first track of the group lands in the folder; the pass ends wrong and the retry mends it.
TEST_F(LiveSessionReorder, APartialLandingIsMendedByTheRetryPass) {
    auto facade = facadeFor();
    openLayout({"A", "B", "C", "D"});
    scriptLandings({Landing::partial});
    run(facade->reorderTracks({"C", "D", "A", "B"}));
    EXPECT_EQ(layout(), (Layout{{"C", ""}, {"D", ""}, {"A", ""}, {"B", ""}}));
    EXPECT_THAT(
        log.messages("[Reorder] Order still wrong", "automation"),
        ElementsAre("[Reorder] Order still wrong in 1 container(s) after the first pass; retrying once"));
    EXPECT_THAT(log.messages("[Reorder] Pro Tools has", "automation"),
                ElementsAre("[Reorder] Pro Tools has the order: 2 move(s)"));
}

// A group stuck in the folder keeps the folder, with the tracks in it, and fails the reorder.
TEST_F(LiveSessionReorder, AStuckLandingLeavesTheFolderWithItsTracks) {
    auto facade = facadeFor();
    openLayout({"A", "B", "C"});
    scriptLandings({Landing::full, Landing::stuck, Landing::stuck});
    const auto e = failureOf(facade->reorderTracks({"C", "A", "B"}));
    EXPECT_EQ(e, ProToolsSessionError::reorderFolderNotEmpty("NorviMove", {"C"}));
    EXPECT_EQ(layout(), (Layout{{"NorviMove", ""}, {"C", "NorviMove"}, {"A", ""}, {"B", ""}}));
    EXPECT_THAT(log.messages("[Reorder] [", "automation"),
                ElementsAre("[Reorder] [\"C\"] stuck inside 'NorviMove': NOT deleting the folder"));
    EXPECT_THAT(
        log.messages("[Reorder] 'NorviMove' still holds", "automation"),
        ElementsAre("[Reorder] 'NorviMove' still holds [\"C\"] (after pass 1): NOT deleting it; drag the "
                    "tracks out and delete it by hand"));

    // The next move finds the leftover and moves nothing.
    const auto moves = moveGestures();
    EXPECT_EQ(failureOf(facade->moveTracks({"A"}, std::nullopt)),
              ProToolsSessionError::reorderFolderNotEmpty("NorviMove", {"C"}));
    EXPECT_EQ(moveGestures(), moves);
}

// Nothing reaches the folder: it is deleted, being empty, and the order check fails after the retry.
TEST_F(LiveSessionReorder, AGroupThatNeverLandsUndoesItsMoveAndFailsTheOrder) {
    auto facade = facadeFor();
    openLayout({"A", "B"});
    scriptLandings({Landing::stuck, Landing::stuck});
    EXPECT_EQ(failureOf(facade->reorderTracks({"B", "A"})),
              ProToolsSessionError::trackOrderNotApplied({"B", "A"}, {"A", "B"}));
    EXPECT_EQ(layout(), (Layout{{"A", ""}, {"B", ""}}));
    EXPECT_EQ(
        log.messages("[Reorder] [\"A\"] did not land in 'NorviMove': undoing this move", "automation").size(),
        2u);
}

// A landing wait cut short by cancellation (a Stop) ends the reorder as an abort: no move reported as
// not landed and nothing undone after it.
TEST_F(LiveSessionReorder, ALandingWaitCutShortByCancellationIsAnAbort) {
    auto parking = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    policy.reorderLandingWait.clock = parking;
    auto facade = facadeFor();
    openLayout({"A", "B"});
    scriptLandings({Landing::stuck});
    const auto failure = cancelledWhenParked(stoppedReorder(facade), *parking);
    EXPECT_TRUE(isAbortFailure(failure)) << (failure ? describeFailure(failure) : "no failure");
    EXPECT_THAT(log.messages("[Reorder] [\"A\"] did not land", "automation"), IsEmpty());
}

// Cancellation cutting short the temporary folder's creation, or a track-list read after the move out
// of it, ends the reorder as an abort with no error line; a folder left behind goes with the next reorder.
TEST_F(LiveSessionReorder, TheTemporaryFolderCutShortByCancellationIsAnAbort) {
    struct Row {
        const char* what;
        int heldRead; // the read after the move out that the stand-in holds; 0: the folder's creation
        const char* unwanted;
        std::ptrdiff_t moves;
    };
    const std::vector<Row> rows{
        {"the folder's creation", 0, "[Reorder] Could not create", 0},
        {"the landing read after the move out", 1, "[Reorder] Track list unreadable after the move out", 2},
        {"the read before the folder's deletion", 2, "[Reorder] Track list unreadable: leaving", 2},
    };
    // Every read is the host's own, but the one the row chooses after the move out, held until cancelled.
    struct Hold {
        std::atomic<int> nth{0};
        std::atomic<std::ptrdiff_t> onceMoved{-1};
        std::atomic<int> seen{0};
        std::atomic<bool> held{false};
    };
    auto hold = std::make_shared<Hold>();
    for (int i = 0; i < 200; ++i) {
        standin::ScriptedReply read;
        read.hostAnswers = true;
        read.holdUntil = [this, hold, passes = std::optional<bool>()]() mutable {
            if (!passes) {
                const bool held = hold->nth > 0 && moveGestures() == hold->onceMoved && ++hold->seen == hold->nth;
                if (held) hold->held = true;
                passes = !held;
            }
            return *passes;
        };
        script(ptsl::CId_GetTrackList, read);
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto facade = facadeFor();
        openLayout({"A", "B"});
        const auto moves = moveGestures();
        hold->nth = row.heldRead;
        hold->onceMoved = moves + 2;
        hold->seen = 0;
        hold->held = false;
        if (row.heldRead == 0) {
            standin::ScriptedReply creation;
            creation.delay = std::chrono::minutes(2);
            script(ptsl::CId_CreateNewTracks, creation);
        }
        const auto failure = cancelledOnce(stoppedReorder(facade), [&] {
            return row.heldRead == 0 ? !requestsOf(ptsl::CId_CreateNewTracks).empty() : hold->held.load();
        });
        EXPECT_TRUE(isAbortFailure(failure)) << (failure ? describeFailure(failure) : "no failure");
        EXPECT_THAT(log.messages(row.unwanted, "automation"), IsEmpty());
        EXPECT_EQ(moveGestures() - moves, row.moves);
        if (row.heldRead == 0) continue;
        EXPECT_EQ(layout(), (Layout{{"B", ""}, {"NorviMove", ""}, {"A", ""}}));
        hold->nth = 0;
        run(facade->reorderTracks({"B", "A"}));
        EXPECT_EQ(layout(), (Layout{{"B", ""}, {"A", ""}}));
    }
}

TEST_F(LiveSessionReorder, FolderMembersAreLiftedToTheTopLevelAsOneRun) {
    auto facade = facadeFor();
    openLayout({"+Dlg", "Dlg/X", "+FX", "FX/Y", "A", "B"});
    run(facade->moveTracks({"Y", "X", "Absent"}, std::string("B")));
    EXPECT_EQ(layout(), (Layout{{"Dlg", ""}, {"FX", ""}, {"A", ""}, {"X", ""}, {"Y", ""}, {"B", ""}}));
    EXPECT_THAT(
        log.messages("[Reorder] Moving", "automation"),
        ElementsAre("[Reorder] Moving [\"X\", \"Y\"] to the top level above \"B\", out through 'Top'"));

    run(facade->moveTracks({"A"}, std::nullopt));
    EXPECT_EQ(layout().back(), (std::pair<std::string, std::string>{"A", ""}));
    // Already in place, or nothing of the names present: no gesture.
    const auto moves = moveGestures();
    run(facade->moveTracks({"Y"}, std::string("B")));
    run(facade->moveTracks({"Absent"}, std::nullopt));
    EXPECT_EQ(moveGestures(), moves);
}

TEST_F(LiveSessionReorder, AnEmptyLeftoverIsDeletedAndARefusedFolderMovesNothing) {
    auto facade = facadeFor();
    openLayout({"+NorviMove", "A", "B"});
    script(wireId(PTSLCommand::createNewTracks), standin::ScriptedReply::error("PT_UnknownError", "no"));
    EXPECT_EQ(failureOf(facade->moveTracks({"A"}, std::nullopt)),
              ProToolsSessionError::trackOrderNotApplied({"A"}, {"A"}));
    EXPECT_EQ(layout(), (Layout{{"A", ""}, {"B", ""}}));
    EXPECT_THAT(log.messages("[Reorder] Deleting", "automation"),
                ElementsAre("[Reorder] Deleting an empty 'NorviMove' folder (left by a previous run)"));
    const auto refused = log.messages("[Reorder] Could not create", "automation");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].starts_with("[Reorder] Could not create the 'NorviMove' folder at the end: "))
        << refused[0];
    EXPECT_EQ(moveGestures(), 0);
}

TEST_F(LiveSessionReorder, AnAnchorInsideAFolderCanNeverBeReached) {
    auto facade = facadeFor();
    openLayout({"A", "+Dlg", "Dlg/X"});
    EXPECT_EQ(failureOf(facade->moveTracks({"A"}, std::string("X"))),
              ProToolsSessionError::trackOrderNotApplied({"A", "X"}, {"A"}));
}

} // namespace
} // namespace kadro::testing
