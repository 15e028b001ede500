// The live session's gestures through the real automator: deleting by the Track menu and reordering
// through the temporary folder's "Move to" entry, read back over the scripting service.
#include "KadroApp/tests/LiveSessionAutomatorFixture.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <gmock/gmock.h>

#include <functional>

namespace kadro::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Layout = std::vector<std::pair<std::string, std::string>>;
using Scenario = standin::StandInEditWindow::Scenario;

asio::awaitable<void> gestureStoppedDelete(std::shared_ptr<LiveProToolsSession> facade) {
    auto deleting = facade->deleteTracks(std::vector<std::string>{"A"});
    co_await std::move(deleting);
}
asio::awaitable<void> gestureStoppedReorder(std::shared_ptr<LiveProToolsSession> facade) {
    auto reordering = facade->reorderTracks(std::vector<std::string>{"B", "A"});
    co_await std::move(reordering);
}

class LiveSessionGestures : public LiveSessionAutomatorFixture {
protected:
    void reorderThroughTheFolder(Scenario scenario) {
        auto facade = facadeWithAutomator(newest, scenario);
        openLayout({"A", "B", "+Dlg", "Dlg/X", "Dlg/Y", "C"});
        run(facade->reorderTracks({"C", "A", "", "B", "Y", "X", "C", "Absent"}));
        EXPECT_EQ(layout(),
                  (Layout{{"C", ""}, {"A", ""}, {"B", ""}, {"Dlg", ""}, {"Y", "Dlg"}, {"X", "Dlg"}}));
        EXPECT_THAT(moves(), ElementsAre("move NorviMove", "move Top", "move NorviMove", "move Dlg"));
        EXPECT_THAT(log.messages("[Reorder] Pro Tools has", "automation"),
                    ElementsAre("[Reorder] Pro Tools has the order: 2 move(s)"));
    }
    // Runs `call` until the automator waits, cancels it there: an abort, without `unwanted` lines.
    // `arrange` runs once Pro Tools is up.
    void stoppedWhileTheAutomatorWaits(std::optional<standin::ServiceVersion> version,
                                       asio::awaitable<void> (*call)(std::shared_ptr<LiveProToolsSession>),
                                       const char* unwanted, const std::function<void()>& arrange = {}) {
        auto parking = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
        auto facade = facadeWithAutomator(version, Scenario{}, parking);
        if (arrange) arrange();
        openLayout({"A", "B"});
        const auto failure = cancelledWhenParked(call(facade), *parking);
        EXPECT_TRUE(isAbortFailure(failure)) << (failure ? describeFailure(failure) : "no failure");
        EXPECT_THAT(log.messages(unwanted, "automation"), IsEmpty());
        EXPECT_THAT(log.messages("[PT] Delete of", "automation"), IsEmpty());
        EXPECT_THAT(sessionTrackNames(), Contains("A"));
    }
    std::vector<std::string> moves() const {
        std::vector<std::string> out;
        for (const auto& effect : edit->effects())
            if (effect.starts_with("move ")) out.push_back(effect);
        return out;
    }
};

TEST_F(LiveSessionGestures, DeleteOnAnOldHostPressesTheTrackMenu) {
    auto facade = facadeWithAutomator(standin::ServiceVersion{2025, 6, 0});
    openLayout({"A", "B"});
    EXPECT_TRUE(run(facade->deleteTracks({"A"})).empty());
    EXPECT_EQ(sessionTrackNames(), std::vector<std::string>{"B"});
    EXPECT_EQ(model->selectionLinks(), (std::pair{true, true}));
    EXPECT_THAT(log.messages("[PT] Deleted", "ptsl"),
                ElementsAre("[PT] Deleted \"A\" through the Track menu"));
}

TEST_F(LiveSessionGestures, ReorderMovesEachGroupThroughTheTemporaryFolder) {
    reorderThroughTheFolder(Scenario{});
}

// Without a readable highlight each walk trusts its count of Down presses.
TEST_F(LiveSessionGestures, ReorderWithoutAReadableHighlight) {
    reorderThroughTheFolder(Scenario{.highlightReadable = false});
}

// The stand-in lands only the leader of the group; the facade reads the wrong order back and mends it.
TEST_F(LiveSessionGestures, AWrongLandingIsCaughtByTheCallerAndMended) {
    auto facade = facadeWithAutomator();
    openLayout({"A", "B", "C", "D"});
    withUI([](auto& ui) { ui.moveLandings = {standin::StandInUserInterface::Landing::partial}; });
    run(facade->reorderTracks({"C", "D", "A", "B"}));
    EXPECT_EQ(layout(), (Layout{{"C", ""}, {"D", ""}, {"A", ""}, {"B", ""}}));
    EXPECT_THAT(
        log.messages("[Reorder] Order still wrong", "automation"),
        ElementsAre("[Reorder] Order still wrong in 1 container(s) after the first pass; retrying once"));
}

// A gesture the caller's cancellation (a Stop) cuts short ends as an abort: no selection links or
// "Move to" reported failed, and nothing deleted or reported undeleted after it.
TEST_F(LiveSessionGestures, TheLinksBeforeAMenuDeleteCutShortByCancellationAreAnAbort) {
    // The first link's tick never shows, so its wait runs until the stop.
    const auto linkNeverTicks = [this] {
        model->setSelectionLinks(false, false);
        model->setReaction(model->menuItem({"Options", "Link Timeline and Edit Selection"}).value(),
                           standin::UIModel::Reaction{true, standin::UIModel::Reaction::Effect::absent});
    };
    stoppedWhileTheAutomatorWaits(standin::ServiceVersion{2025, 6, 0}, gestureStoppedDelete,
                                  "[PT] Could not make sure the edit selection links are on", linkNeverTicks);
}

TEST_F(LiveSessionGestures, AMoveToCutShortByCancellationIsAnAbort) {
    stoppedWhileTheAutomatorWaits(newest, gestureStoppedReorder, "[Reorder] 'Move to");
}

} // namespace
} // namespace kadro::testing
