// The session monitor over the stand-in: the real repository and watcher over real gRPC, the monitor's
// waits on a manual clock, sessions opened, closed and switched while it watches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete" // Asio's coroutine frames under GCC 12

#include "Kadro2PanelUI/Core/ProTools/ProToolsProcessDetection.h"
#include "Kadro2PanelUI/Core/ProTools/ProToolsSessionMonitor.h"
#include "Kadro2PanelUI/Components/Cards/ActionCard.h"
#include "Kadro2PanelUI/Views/Start/StartView.h"
#include "Kadro2PanelUI/Views/Start/ZedizovePanel.h"

#include "NorviProToolsKit/Session/PTSLSessionInfoRepository.h"
#include "NorviProToolsKit/Session/PTSLSessionWatcher.h"
#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Managers/RecentAAFStore.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QApplication>

#include <asio/executor_work_guard.hpp>
#include <gmock/gmock.h>

namespace kadro {
namespace {

using namespace std::chrono_literals;
using norvi::protools::PTSLCommand;
using norvi::protools::PTSLSessionInfoRepository;
using norvi::protools::SessionInfo;
using ::testing::ElementsAre;

// Hands the first call to `first` and every later one to `second`: two real repositories, each with its
// own conversation, so a late answer of the first can follow a newer one of the second.
class SplitRepository final : public norvi::protools::SessionInfoRepository {
public:
    // The order of the arguments matters: the first repository answers a single call, and the
    // second all that follow. Both are shared, so a call still under way on one does not hold up
    // the other.
    SplitRepository(std::shared_ptr<SessionInfoRepository> first, std::shared_ptr<SessionInfoRepository> second)
        : first_(std::move(first)), second_(std::move(second)) {}
    asio::awaitable<std::optional<SessionInfo>> currentSessionInfo() override {
        // The choice is made and counted when the call is made, not when it is awaited or
        // answered. A slow first answer therefore cannot send the second call to the first
        // repository.
        return (calls_++ == 0 ? first_ : second_)->currentSessionInfo();
    }
    // With no `co_return` in it, this is an ordinary function, so it throws at the call itself and
    // not at the await.
    asio::awaitable<void> openSession(std::filesystem::path) override { throw std::logic_error("unused"); }
    asio::awaitable<void> createSession(std::string, std::filesystem::path, std::int64_t, std::int64_t,
                                        std::optional<norvi::protools::PTSLSessionTemplate>) override {
        throw std::logic_error("unused");
    }
    asio::awaitable<std::vector<std::filesystem::path>> sessionAudioFiles() override {
        co_return std::vector<std::filesystem::path>();
    }
    asio::awaitable<std::vector<norvi::protools::SessionTrackImport>> sessionArrangement() override {
        co_return std::vector<norvi::protools::SessionTrackImport>();
    }

private:
    std::shared_ptr<SessionInfoRepository> first_, second_;
    int calls_ = 0;
};

class SessionMonitor : public norvi::protools::testing::TypedClientFixture {
protected:
    void TearDown() override {
        if (monitor) monitor->stopWatching();
        settle();
    }

    std::shared_ptr<PTSLSessionInfoRepository> repository() {
        return std::make_shared<PTSLSessionInfoRepository>(makeClient());
    }
    std::shared_ptr<norvi::protools::PTSLSessionWatcher> makeWatcher() {
        // The watcher gets a client and a clock of its own. Nothing advances `watcherClock`, so
        // its waits stay parked and never show up among the monitor's sleeps, which the tests
        // count one by one.
        return norvi::protools::PTSLSessionWatcher::make(
            makeClient(), std::make_shared<ProToolsProcessDetection>(workspace), workspace,
            1.0, watcherClock);
    }
    // A monitor over `over` (the real repository by default), counting what it tells its observers.
    void makeMonitor(std::shared_ptr<norvi::protools::SessionInfoRepository> over = nullptr) {
        // The watcher is kept in the fixture as well, so that a test can start it without going
        // through the monitor.
        watcher = makeWatcher();
        monitor = makeMainBound<ProToolsSessionMonitor>(over ? over : repository(), watcher, clock);
        // Observing begins before any start, so `told` counts from the very first publication.
        monitor->observe([this] { ++told; });
    }

    template <class Done> bool pumpUntil(Done done) {
        io.restart();
        // Without the guard the context would stop as soon as no handler was queued, although a
        // gRPC answer was still on its way.
        const auto guard = asio::make_work_guard(io);
        // A turn runs one handler or waits up to 25 ms, so an idle wait gives up after about 10 s
        // of real time. The condition is checked before each turn, and once more at the end so
        // that the last turn counts too.
        for (int turn = 0; turn < 400 && !done(); ++turn)
            io.run_one_for(25ms);
        return done();
    }
    // Meant for checks that something does not happen, and for winding down: eight turns, at most
    // about 200 ms when idle, without a condition to wait for.
    void settle() {
        io.restart();
        const auto guard = asio::make_work_guard(io);
        for (int turn = 0; turn < 8; ++turn)
            io.run_one_for(25ms);
    }
    // Lets the monitor's `nth` sleep (counting from 1) run out once it is parked.
    void endSleep(std::size_t nth, Duration by) {
        // `sleeps()` also keeps the waits that have ended, so the count alone does not show that
        // one is pending. Advancing before the wait is parked would not shorten it, and the test
        // would hang on it. A failed assertion here leaves only this helper, not the calling test.
        ASSERT_TRUE(pumpUntil([&] { return clock->sleeps().size() >= nth && clock->parkedSleeps() == 1; }));
        clock->advance(by);
    }

    std::size_t nameReads() { return requestsOf(wireId(PTSLCommand::getSessionName)).size(); }
    std::optional<std::string> shownName() const {
        const auto& session = monitor->currentSession();
        return session ? std::optional(session->name) : std::nullopt;
    }
    void openNamed(const std::string& name) {
        standIn.host().withSessions([&](standin::SessionStore& store) {
            standin::StandInSession session;
            // Opening while another session is open is how the tests switch sessions.
            session.name = name;
            session.path = "/Sessions/" + name + "/" + name + ".ptx";
            store.open(std::move(session));
        });
    }
    void closeSession() {
        standIn.host().withSessions([](standin::SessionStore& store) { store.close(false); });
    }
    std::vector<std::string> lines(std::string_view prefix = "ProToolsSessionMonitor: ") {
        return log.messages(prefix, "ptsl");
    }

    std::shared_ptr<standin::StandInWorkspace> workspace = std::make_shared<standin::StandInWorkspace>();
    // A sleep on this clock ends only when a test advances it, so the retry waits are exact and
    // take no real time.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::shared_ptr<ManualClock> watcherClock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::shared_ptr<norvi::protools::PTSLSessionWatcher> watcher;
    std::shared_ptr<ProToolsSessionMonitor> monitor;
    // Rises with each notification, including one that brings the same session again.
    int told = 0;
    testing::LogCapture log;
};

TEST_F(SessionMonitor, NoSessionAtStartIsReadSixTimesOverOneAndAQuarterSeconds) {
    makeMonitor();
    monitor->startWatching();
    // Six reads have five waits between them: 5 × 250 ms = 1250 ms. The failed reads in between
    // tell the observers nothing, so `told` goes up once, at the end.
    for (std::size_t wait = 1; wait <= 5; ++wait)
        endSleep(wait, 250ms);
    ASSERT_TRUE(pumpUntil([&] { return told == 1; }));
    EXPECT_EQ(nameReads(), 6u);
    EXPECT_EQ(clock->now(), 1250ms);
    EXPECT_EQ(monitor->currentSession(), std::nullopt);
    // Each call takes a ticket whether or not it finds a session, so the published one is the
    // sixth.
    EXPECT_EQ(monitor->publishedReadTicket(), 6u);
    EXPECT_EQ(lines("ProToolsSessionMonitor: read"), std::vector<std::string>{"ProToolsSessionMonitor: read → nil (no session)"});
}

TEST_F(SessionMonitor, ASessionReportedFromTheThirdCallIsPublishedWithTicketThree) {
    makeMonitor();
    monitor->startWatching();
    endSleep(1, 250ms);
    endSleep(2, 250ms); // the second call has answered; the third is not made yet
    EXPECT_EQ(nameReads(), 2u);
    // The clock has moved on but the context has not run since, so the session is in place before
    // the third call goes out.
    openNamed("Reel 4");
    ASSERT_TRUE(pumpUntil([&] { return told == 1; }));
    EXPECT_EQ(shownName(), "Reel 4");
    EXPECT_EQ(monitor->publishedReadTicket(), 3u);
    EXPECT_EQ(clock->now(), 500ms);
    EXPECT_EQ(nameReads(), 3u);
}

TEST_F(SessionMonitor, FollowsSessionsOpenedSwitchedAndClosed) {
    openNamed("Reel 1");
    // The watcher subscribes only while Pro Tools runs in the workspace, so the subscribed event
    // awaited below depends on this launch.
    workspace->run("com.avid.ProTools");
    makeMonitor();
    monitor->startWatching();
    monitor->startWatching(); // does nothing
    ASSERT_TRUE(pumpUntil([&] { return shownName() == "Reel 1"; }));
    EXPECT_EQ(lines("ProToolsSessionMonitor: initial read").size(), 1u);
    // The subscription's event reads the same session again: observers are told twice.
    ASSERT_TRUE(pumpUntil([&] { return told == 2; }));
    EXPECT_EQ(shownName(), "Reel 1");
    // The close must not come before the event feed is open, or no event would report it.
    ASSERT_TRUE(pumpUntil([&] { return standIn.host().openEventFeeds() == 1; }));

    // Closed: one call, no wait.
    const auto sleepsBefore = clock->sleeps().size();
    closeSession();
    ASSERT_TRUE(pumpUntil([&] { return told == 3; }));
    EXPECT_EQ(monitor->currentSession(), std::nullopt);
    // After a closed event, "no session" is the expected answer and is published at once. Only a
    // read that expects a session tries again.
    EXPECT_EQ(clock->sleeps().size(), sleepsBefore);

    // Opened while the host still says no session: retried a second apart.
    script(wireId(PTSLCommand::getSessionName), standin::ScriptedReply::error("PT_NoOpenSession", "not yet"));
    script(wireId(PTSLCommand::getSessionName), standin::ScriptedReply::error("PT_NoOpenSession", "not yet"));
    const auto readsBefore = nameReads();
    openNamed("Reel 2");
    endSleep(sleepsBefore + 1, 1000ms);
    endSleep(sleepsBefore + 2, 1000ms);
    ASSERT_TRUE(pumpUntil([&] { return shownName() == "Reel 2"; }));
    EXPECT_EQ(nameReads() - readsBefore, 3u);
    // One copy is taken so that both iterators below belong to the same list.
    const auto sleeps = clock->sleeps();
    EXPECT_THAT(std::vector(sleeps.begin() + long(sleepsBefore), sleeps.end()), ElementsAre(1000ms, 1000ms));

    EXPECT_THAT(lines("ProToolsSessionMonitor: watcher event"),
                ElementsAre("ProToolsSessionMonitor: watcher event → subscribed",
                            "ProToolsSessionMonitor: watcher event → closed",
                            "ProToolsSessionMonitor: watcher event → opened"));
    openNamed("Reel 3"); // switched
    ASSERT_TRUE(pumpUntil([&] { return shownName() == "Reel 3"; }));
}

// A panel closed and opened again: the monitor started anew hears the watcher's events again.
TEST_F(SessionMonitor, FollowsTheSessionAgainAfterAStopAndAStart) {
    openNamed("Reel 1");
    workspace->run("com.avid.ProTools");
    makeMonitor();
    const auto subscribedSeen = [&](std::size_t times) {
        // Each start publishes twice, once for the initial read and once for the subscription, so
        // `told` is 2 after the first start and 4 after the second.
        return pumpUntil([&] {
            return lines("ProToolsSessionMonitor: watcher event → subscribed").size() == times && told == int(2 * times);
        });
    };
    monitor->startWatching();
    ASSERT_TRUE(subscribedSeen(1)); // the initial read and the subscription's
    ASSERT_TRUE(pumpUntil([&] { return standIn.host().openEventFeeds() == 1; }));
    monitor->stopWatching();
    // The old feed has to be gone before the new start. Otherwise the later wait for one open feed
    // could be met by the old one.
    ASSERT_TRUE(pumpUntil([&] { return standIn.host().openEventFeeds() == 0; }));
    monitor->startWatching();
    ASSERT_TRUE(subscribedSeen(2));
    EXPECT_EQ(shownName(), "Reel 1");
    ASSERT_TRUE(pumpUntil([&] { return standIn.host().openEventFeeds() == 1; }));
    openNamed("Reel 2");
    ASSERT_TRUE(pumpUntil([&] { return shownName() == "Reel 2"; }));
    // One line for one opened session shows that the first start left no second listener behind.
    EXPECT_EQ(lines("ProToolsSessionMonitor: watcher event → opened").size(), 1u);
}

TEST_F(SessionMonitor, StoppingWithoutATaskStillStopsTheWatcher) {
    makeMonitor();
    // Started directly, so the monitor has no task of its own to cancel when it is told to stop.
    watcher->start();
    monitor->stopWatching();
    // The launch would make a watcher that is still running subscribe; after settling, no such
    // request may have arrived.
    workspace->run("com.avid.ProTools");
    settle();
    EXPECT_EQ(requestsOf(ptsl::CId_SubscribeToEvents).size(), 0u);
    EXPECT_EQ(nameReads(), 0u);
}

TEST_F(SessionMonitor, AStoppedTasksLateReadIsDroppedAsStale) {
    openNamed("Reel 1");
    makeMonitor(std::make_shared<SplitRepository>(repository(), repository()));
    // The scripted answer names another session, so "Reel 0" on show would reveal that the late
    // read had been published.
    standin::ScriptedReply slow;
    slow.body = R"({"session_name":"Reel 0"})";
    slow.delay = 600ms;
    script(wireId(PTSLCommand::getSessionName), slow);
    monitor->startWatching();
    // Stopping any earlier could cancel the task before its call had used up the slow reply and
    // the first ticket.
    ASSERT_TRUE(pumpUntil([&] { return nameReads() == 1; })); // the first task's call is under way
    monitor->stopWatching();
    monitor->startWatching();
    ASSERT_TRUE(pumpUntil([&] { return shownName() == "Reel 1"; }));
    // Tickets go on counting over a stop and a start. The second task's read is therefore #2, and
    // #1 can be recognised as older when it arrives 600 ms after it was asked.
    EXPECT_EQ(monitor->publishedReadTicket(), 2u);
    ASSERT_TRUE(pumpUntil([&] { return !lines("ProToolsSessionMonitor: dropped").empty(); }));
    EXPECT_THAT(lines("ProToolsSessionMonitor: dropped"),
                ElementsAre("ProToolsSessionMonitor: dropped stale read #1, #2 is newer"));
    EXPECT_EQ(shownName(), "Reel 1");
    // The dropped read changes neither the session nor the count, so observers hear of "Reel 1"
    // alone.
    EXPECT_EQ(told, 1);
}

TEST_F(SessionMonitor, TheOrganiseCardFollowsTheStandIn) {
    openNamed("Reel 5");
    workspace->run("com.avid.ProTools");
    makeMonitor();
    testing::ScratchFolder folder;
    RecentAAFStore recents(folder.path(), Date::now, [](const std::string&) { return true; });
    std::vector<AppRoute> routes;
    StartViewModel model([&](AppRoute route) { routes.push_back(std::move(route)); });
    // The view works on the model, the monitor and the recents that are handed to it. The locals
    // are declared before it, so it is destroyed ahead of them, and the fixture's monitor lives
    // longer still.
    StartView view(model, *monitor, recents);
    view.resize(650, 500);
    view.show();
    ActionCard& card = view.zedizovePanel().useCurrentCard();
    // Pumping the Asio context does not run Qt's queue, so the title is read only after Qt has
    // handled its events. Used as a condition, this happens again on every turn.
    auto shown = [&] {
        QApplication::processEvents(); // the screen's queued refresh
        return card.title().toStdString();
    };
    EXPECT_EQ(shown(), "No Session Open");
    EXPECT_FALSE(card.isEnabled());

    monitor->startWatching();
    ASSERT_TRUE(pumpUntil([&] { return shown() == "Reel 5"; }));
    EXPECT_EQ(card.subtitle(), "48 kHz · 24-bit");
    EXPECT_TRUE(card.isEnabled());
    // As in the tests above, the switch waits for the feed, since the watcher learns of it only by
    // an event.
    ASSERT_TRUE(pumpUntil([&] { return standIn.host().openEventFeeds() == 1; }));
    openNamed("Reel 6");
    ASSERT_TRUE(pumpUntil([&] { return shown() == "Reel 6"; }));
    card.click();
    // The route asks for the current session and carries no name, so it stays right if the session
    // changes after the click.
    EXPECT_EQ(routes, std::vector<AppRoute>{AppRoute::analyzing(
                          AnalysisSource::proToolsSession(ZedizoveSource::currentSession()))});
    closeSession();
    ASSERT_TRUE(pumpUntil([&] { return shown() == "No Session Open"; }));
    EXPECT_FALSE(card.isEnabled());
    // The card is disabled again, so this click must add no route and the count stays at 1.
    card.click();
    EXPECT_EQ(routes.size(), 1u);
}

} // namespace
} // namespace kadro
