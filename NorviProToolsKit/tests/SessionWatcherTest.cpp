// The session watcher over the stand-in's workspace notices and its scripting service.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"
#include "NorviProToolsKit/Session/PTSLSessionWatcher.h"
#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/LogChannel.h"

#include <asio/executor_work_guard.hpp>

using namespace norvi::protools;
using namespace norvi::protools::testing;

namespace {

// Pro Tools runs when the workspace has a running instance of it.
class WorkspaceDetection final : public ProToolsDetecting {
public:
    explicit WorkspaceDetection(std::shared_ptr<standin::StandInWorkspace> workspace)
        : workspace_(std::move(workspace)) {}
    asio::awaitable<bool> isProToolsRunning() override {
        auto looking = ProToolsAppIdentity::isRunning(*workspace_);
        co_return co_await std::move(looking);
    }

private:
    std::shared_ptr<standin::StandInWorkspace> workspace_;
};

class SessionWatcherTest : public TypedClientFixture {
protected:
    // Runs the main executor until `done` holds; false when it did not within a bounded number of turns.
    template <class Done> bool pumpUntil(Done done) {
        io.restart();
        const auto guard = asio::make_work_guard(io);
        for (int turn = 0; turn < 400 && !done(); ++turn)
            io.run_one_for(std::chrono::milliseconds(25));
        return done();
    }

    // Lets whatever is ready run, for a few turns of the loop.
    void settle() {
        io.restart();
        const auto guard = asio::make_work_guard(io);
        for (int turn = 0; turn < 8; ++turn)
            io.run_one_for(std::chrono::milliseconds(25));
    }

    std::vector<ProToolsSessionEvent> received;

    // Keeps reading the watcher's events into `received` until the stream ends.
    static asio::awaitable<void> collect(std::shared_ptr<PTSLSessionWatcher> watcher,
                                         std::vector<ProToolsSessionEvent>& into) {
        auto& events = watcher->events();
        watcher.reset();
        for (;;) {
            auto next = events.next();
            const auto event = co_await std::move(next);
            if (!event) co_return;
            into.push_back(*event);
        }
    }

    std::size_t subscriptions() { return requestsOf(ptsl::CId_SubscribeToEvents).size(); }

    // The host creates a session named `name`.
    void createSession(const std::string& name) {
        standIn.host().withSessions([&](standin::SessionStore& store) { store.create(sessionNamed(name)); });
    }

    std::shared_ptr<standin::StandInWorkspace> workspace = std::make_shared<standin::StandInWorkspace>();
    std::shared_ptr<kadro::ManualClock> clock =
        std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
};

using Event = ProToolsSessionEvent;

} // namespace

TEST_F(SessionWatcherTest, LaunchSessionChangesAndQuitArriveAsOneStream) {
    auto client = clientOf();
    auto watcher = PTSLSessionWatcher::make(client, std::make_shared<WorkspaceDetection>(workspace),
                                            workspace, 1.0, clock);
    auto reader = kadro::spawn(io.get_executor(), collect(watcher, received), "reader");
    watcher->start();
    watcher->start();
    workspace->run("com.example.Mail");
    settle();
    EXPECT_EQ(subscriptions(), 0u) << "nothing is subscribed while Pro Tools does not run";
    EXPECT_TRUE(received.empty());

    // A second notice right after the launch replaces the first check; one subscription follows.
    const auto proTools = workspace->run("com.avid.ProTools");
    workspace->run("com.example.Notes");
    ASSERT_TRUE(pumpUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<Event>{Event::subscribed});
    // The host reports changes to event calls that are open.
    ASSERT_TRUE(pumpUntil([&] { return standIn.host().openEventFeeds() == 1; }));
    createSession("Reel 9");
    ASSERT_TRUE(pumpUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received.back(), Event::created);

    workspace->quit(proTools.processIdentifier);
    ASSERT_TRUE(pumpUntil([&] { return received.size() == 3; }));
    EXPECT_EQ(received.back(), Event::proToolsQuit);
    settle();
    EXPECT_EQ(subscriptions(), 1u);
    EXPECT_EQ(received.size(), 3u) << "one quit, reported once";

    // Stopped: launches go unheard and the stream stays open until the watcher goes.
    watcher->stop();
    workspace->run("com.avid.ProTools");
    settle();
    EXPECT_EQ(subscriptions(), 1u);
    EXPECT_FALSE(reader.isFinished());
    watcher.reset();
    EXPECT_TRUE(pumpUntil([&] { return reader.isFinished(); }));
}

// A reader that stopped (cancelled while waiting, as a closed panel's monitor is) ended its stream:
// the next reader, after a stop and a start, gets a new one and hears the events.
TEST_F(SessionWatcherTest, AReaderAfterAStopAndAStartHearsTheEvents) {
    workspace->run("com.avid.ProTools");
    auto watcher = PTSLSessionWatcher::make(clientOf(), std::make_shared<WorkspaceDetection>(workspace),
                                            workspace, 1.0, clock);
    std::vector<Event> first, second;
    auto reader = kadro::spawn(io.get_executor(), collect(watcher, first), "first reader");
    watcher->start();
    ASSERT_TRUE(pumpUntil([&] {
        return first == std::vector<Event>{Event::subscribed} && standIn.host().openEventFeeds() == 1;
    }));
    reader.cancel();
    watcher->stop();
    ASSERT_TRUE(pumpUntil([&] { return reader.isFinished() && standIn.host().openEventFeeds() == 0; }));

    watcher->start();
    auto again = kadro::spawn(io.get_executor(), collect(watcher, second), "second reader");
    ASSERT_TRUE(pumpUntil([&] { return second == std::vector<Event>{Event::subscribed}; }));
    ASSERT_TRUE(pumpUntil([&] { return standIn.host().openEventFeeds() == 1; }));
    createSession("Reel 3");
    ASSERT_TRUE(pumpUntil([&] { return second.size() == 2; }));
    EXPECT_EQ(second.back(), Event::created);
    EXPECT_EQ(first, std::vector<Event>{Event::subscribed});
    again.cancel();
    watcher->stop();
    settle();
}

TEST_F(SessionWatcherTest, RefusedSubscriptionsAreRetriedEveryIntervalUntilProToolsQuits) {
    auto client = clientOf();
    const auto proTools = workspace->run("com.avid.ProTools");
    standIn.stop();
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::debug);
    ::testing::internal::CaptureStderr();
    auto watcher = PTSLSessionWatcher::make(client, std::make_shared<WorkspaceDetection>(workspace),
                                            workspace, 1.5, clock);
    auto reader = kadro::spawn(io.get_executor(), collect(watcher, received), "reader");
    watcher->start();
    // Each failed attempt pauses once; the next one starts when the pause is over.
    const auto pausedAfter = [&](std::size_t attempts) {
        return pumpUntil([&] { return clock->sleeps().size() == attempts && clock->parkedSleeps() == 1; });
    };
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(pausedAfter(attempt)) << "attempt " << attempt;
        clock->advance(std::chrono::milliseconds(1500));
    }
    ASSERT_TRUE(pausedAfter(4));
    workspace->quit(proTools.processIdentifier);
    ASSERT_TRUE(pumpUntil([&] { return !received.empty(); }));
    const auto log = ::testing::internal::GetCapturedStderr();
    kadro::LogChannel::setSystemLogLevel(kadro::LogChannel::Level::info);

    EXPECT_EQ(received, std::vector<Event>{Event::proToolsQuit});
    EXPECT_EQ(clock->sleeps(), std::vector<kadro::Duration>(4, std::chrono::milliseconds(1500)));
    for (const char* line : {"watcher: opening event subscription (attempt 1)", "(attempt 2)", "(attempt 4)",
                             "watcher: event stream attempt 3 failed → ", "— retrying in 1.500000s"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("(attempt 5)"), std::string::npos);
}
