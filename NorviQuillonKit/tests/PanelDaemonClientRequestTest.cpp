#include "NorviQuillonKit/Quillon/PanelDaemonClient.h"
#include "NorviQuillonKit/Quillon/PanelProgressInbox.h"
#include "NorviQuillonKit/QuillonTesting/DaemonServerHarness.h"
#include "NorviQuillonKit/QuillonTesting/ScriptedPanelDaemon.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/tests/DaemonClientHarness.h"
#include "NorviQuillonKit/tests/ScriptedDaemonSession.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

using namespace quillon;
using namespace quillon::testing;
using namespace std::chrono_literals;

namespace {

using ClientError = QuillonError;
using RegistryError = QuillonWireError;

Bytes requestTestText(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Frames a scripted daemon received, readable from the test's thread.
struct ReceivedFrames {
    std::mutex lock;
    std::vector<PanelFrame> frames;

    void add(PanelFrame frame) {
        std::lock_guard guard(lock);
        frames.push_back(std::move(frame));
    }
    std::size_t size() {
        std::lock_guard guard(lock);
        return frames.size();
    }
    // Accepts the HELLO with `negotiated`, then records every frame until the panel closes.
    ScriptedPanelDaemon::Script recorder(PanelCapabilities negotiated = PanelTestClient::allCapabilities) {
        return [this, negotiated](PanelTestClient& panel) {
            ScriptedPanelDaemon::acceptHello(panel, negotiated);
            while (auto frame = panel.receive())
                add(std::move(*frame));
        };
    }
};

// Handlers of progress and state; what they fill or wait on outlives the request.
asio::awaitable<void> progressNotedIn(std::vector<PanelProgress>& seen, PanelProgress progress) {
    seen.push_back(std::move(progress));
    co_return;
}
asio::awaitable<void> enteredThenHeld(std::promise<void>& entered, kadro::OneShot<bool>& release) {
    entered.set_value();
    co_await release.wait();
}
asio::awaitable<void> stateKeptIn(std::promise<Bytes>& state, Bytes payload) {
    state.set_value(std::move(payload));
    co_return;
}

} // namespace

TEST(PanelProgressInbox, CoalescesPerRequestInFirstReportOrder) {
    PanelProgressInbox inbox;
    inbox.offer({1, 10, {}}, 7);
    inbox.offer({1, 4, {}}, 3);
    inbox.offer({5, 10, {}}, 7);
    inbox.offer({2, 4, {}}, 9);
    inbox.forget(9);
    using Pending = std::vector<std::pair<std::uint64_t, PanelProgress>>;
    EXPECT_EQ(inbox.drain(), (Pending{{7, {5, 10, {}}}, {3, {1, 4, {}}}}));
    EXPECT_TRUE(inbox.drain().empty());
}

TEST(PanelDaemonClient, FramesWrittenForRequestsCancelsAndTheShutdown) {
    ReceivedFrames received;
    ScriptedDaemonSession session({received.recorder()});
    auto& harness = session.harness;

    auto waiting = harness.send({});
    ASSERT_TRUE(DaemonClientHarness::eventually([&] { return received.size() == 1; }));
    harness.run(harness.client->cancel(1));
    EXPECT_EQ(failureOf<RegistryError>(std::move(waiting)), RegistryError::cancelled(1));
    harness.run(harness.client->cancel(999)); // no longer pending anywhere: still sent
    harness.run(harness.client->close(true));
    ASSERT_TRUE(session.daemon.finish().empty());

    const std::vector<Bytes> expected = {
        PanelFrame(PanelOpcode{0x10}, 1).encoded(), PanelFrame(PanelOpcode::cancel, 1).encoded(),
        PanelFrame(PanelOpcode::cancel, 999).encoded(), PanelFrame(PanelOpcode::shutdown, 0).encoded()};
    std::vector<Bytes> written;
    for (const auto& frame : received.frames)
        written.push_back(frame.encoded());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.front().size(), 16u); // an empty payload is a bare header, flags 0
}

TEST(PanelDaemonClient, WithoutTheCapabilitiesNoCancelOrShutdownIsSent) {
    ReceivedFrames received;
    ScriptedDaemonSession session({received.recorder(PanelCapabilities::progress)});
    auto& harness = session.harness;

    auto waiting = harness.send({});
    ASSERT_TRUE(DaemonClientHarness::eventually([&] { return received.size() == 1; }));
    harness.run(harness.client->cancel(1));
    EXPECT_EQ(failureOf<RegistryError>(std::move(waiting)), RegistryError::cancelled(1));
    harness.run(harness.client->close(true));
    ASSERT_TRUE(session.daemon.finish().empty());
    EXPECT_EQ(received.frames.size(), 1u);
}

TEST(PanelDaemonClient, ShutdownIsNotWrittenIntoAHalfWrittenFrame) {
    std::promise<void> readNow;
    auto readNowFuture = readNow.get_future();
    Bytes arrived;
    ScriptedDaemonSession session({[&](PanelTestClient& panel) {
                                      ScriptedPanelDaemon::acceptHello(panel);
                                      readNowFuture.wait();
                                      std::uint8_t buffer[64 * 1024];
                                      ssize_t n;
                                      while ((n = ::recv(panel.fd(), buffer, sizeof buffer, 0)) > 0)
                                          arrived.insert(arrived.end(), buffer, buffer + n);
                                  }},
                                  {}, 4096);
    auto& harness = session.harness;

    const Bytes payload(4 * 1024 * 1024, 0x33);
    auto big = harness.send(payload);
    ASSERT_TRUE(DaemonClientHarness::eventually([&] { return harness.client->queuedByteCount() > 0; }));
    harness.run(harness.client->close(true));
    EXPECT_EQ(failureOf<ClientError>(std::move(big)), ClientError::closed());
    readNow.set_value();
    ASSERT_TRUE(session.daemon.finish().empty());

    const Bytes frame = PanelFrame(PanelOpcode{0x10}, 1, payload).encoded();
    ASSERT_GT(arrived.size(), 0u);
    ASSERT_LT(arrived.size(), frame.size());
    EXPECT_TRUE(std::equal(arrived.begin(), arrived.end(), frame.begin())); // nothing but the frame's head
}

TEST(PanelDaemonClient, LargeFramesOverASlowReaderNeverInterleave) {
    ScriptedDaemonSession session({ScriptedPanelDaemon::echoUntilClosed}, {}, 4096);
    auto& harness = session.harness;

    const Bytes first(3 * 1024 * 1024 + 11, 0xA1), second(2 * 1024 * 1024 + 7, 0xB2);
    auto a = harness.send(first);
    auto b = harness.send(second);
    auto c = harness.send(requestTestText("small"));
    EXPECT_EQ(DaemonClientHarness::finished(std::move(a)), first);
    EXPECT_EQ(DaemonClientHarness::finished(std::move(b)), second);
    EXPECT_EQ(DaemonClientHarness::finished(std::move(c)), requestTestText("small"));
    EXPECT_EQ(harness.client->queuedByteCount(), 0);
    harness.run(harness.client->close(false));
    EXPECT_TRUE(session.daemon.finish().empty());
}

TEST(PanelDaemonClient, QueueBoundaryAcceptsAnExactFitAndWithdrawsAnOverflow) {
    ClientOptions options;
    options.maximumQueuedBytes = 1000;
    ScriptedDaemonSession session({ScriptedPanelDaemon::echoUntilClosed}, options);
    auto& harness = session.harness;

    const Bytes exact(1000 - PanelFrame::headerLength, 1);
    EXPECT_EQ(harness.finished(harness.send(exact)), exact);
    EXPECT_EQ(failureOf<ClientError>(harness.send(Bytes(exact.size() + 1, 1))),
              ClientError::outboundQueueFull());
    EXPECT_EQ(harness.run(harness.client->pendingRequestCount()), 0);
    EXPECT_EQ(harness.finished(harness.send(requestTestText("after"))), requestTestText("after"));
}

TEST(PanelDaemonClient, NinthConcurrentRequestIsRefusedAndCloseFailsTheWaiters) {
    ReceivedFrames received;
    ScriptedDaemonSession session({received.recorder()});
    auto& harness = session.harness;

    std::vector<std::future<Bytes>> waiting;
    for (int i = 0; i < 8; ++i)
        waiting.push_back(harness.send({}));
    ASSERT_TRUE(DaemonClientHarness::eventually([&] { return received.size() == 8; }));
    EXPECT_EQ(failureOf<RegistryError>(harness.send({})), RegistryError::capacityExceeded());

    harness.run(harness.client->close(false));
    for (auto& request : waiting)
        EXPECT_EQ(failureOf<ClientError>(std::move(request)), ClientError::closed());
    harness.run(harness.client->close(false));
    EXPECT_EQ(failureOf<ClientError>(harness.send({})), ClientError::closed());
    EXPECT_EQ(harness.transports->dials, 1);
}

TEST(PanelDaemonClient, ProgressSentWithTheResultReachesTheHandlerFirstAndInOrder) {
    ScriptedDaemonSession session({[](PanelTestClient& panel) {
        ScriptedPanelDaemon::acceptHello(panel);
        const PanelFrame request = panel.next();
        Bytes burst;
        for (std::uint64_t done = 1; done <= 3; ++done) {
            const Bytes p =
                ScriptedPanelDaemon::progressBytes(request.requestId, {done, 3, Bytes{std::uint8_t(done)}});
            burst.insert(burst.end(), p.begin(), p.end());
        }
        const Bytes r = ScriptedPanelDaemon::resultBytes(request.requestId, requestTestText("done"));
        burst.insert(burst.end(), r.begin(), r.end());
        panel.sendBytes(burst); // one write
        panel.closedWithoutMoreFrames();
    }});
    auto& harness = session.harness;

    std::vector<PanelProgress> seen;
    auto handler = [&seen](PanelProgress progress) { return progressNotedIn(seen, std::move(progress)); };
    EXPECT_EQ(harness.finished(harness.send({}, 30s, handler)), requestTestText("done"));
    const std::vector<PanelProgress> expected = {{1, 3, {1}}, {2, 3, {2}}, {3, 3, {3}}};
    EXPECT_EQ(seen, expected);
}

TEST(PanelDaemonClient, ResultSentJustBeforeTheDaemonClosesIsNotLost) {
    std::promise<void> handlerEntered;
    auto entered = handlerEntered.get_future().share();
    ScriptedDaemonSession session({[entered](PanelTestClient& panel) {
        ScriptedPanelDaemon::acceptHello(panel);
        const PanelFrame request = panel.next();
        panel.sendBytes(ScriptedPanelDaemon::progressBytes(request.requestId, {1, 2, {}}));
        // While the panel is busy with the progress, the result and the close
        // both arrive: its next read finds them together.
        entered.wait();
        panel.sendBytes(ScriptedPanelDaemon::resultBytes(request.requestId, requestTestText("last")));
    }});
    auto& harness = session.harness;
    kadro::OneShot<bool> release;
    auto handler = [&handlerEntered, &release](PanelProgress) {
        return enteredThenHeld(handlerEntered, release);
    };
    auto reply = harness.send({}, 30s, handler);
    entered.wait();
    ASSERT_TRUE(session.daemon.finish().empty()); // the script has closed its end
    release.resume(true);
    EXPECT_EQ(harness.finished(std::move(reply)), requestTestText("last"));
    EXPECT_TRUE(DaemonClientHarness::eventually([&] { return !harness.client->isConnected(); }));
}

TEST(PanelDaemonClient, OtherAnswersReachTheCallerAndStrayFramesAreSkipped) {
    ScriptedDaemonSession session({[](PanelTestClient& panel) {
        ScriptedPanelDaemon::acceptHello(panel);
        const PanelFrame first = panel.next();
        panel.send(PanelFrame(PanelOpcode::pong, 0));                    // unhandled
        panel.sendBytes(ScriptedPanelDaemon::resultBytes(77, Bytes{1})); // unknown id
        panel.send(PanelCodec::errorFrame(first.requestId, "busy", "Wait."));
        ScriptedPanelDaemon::echoRequests(panel);
    }});
    auto& harness = session.harness;

    const auto busy = failureOf<RegistryError>(harness.send({}));
    ASSERT_EQ(busy.kind(), RegistryError::Case::remote);
    EXPECT_EQ(busy.errorFrame()->code(), "busy");
    EXPECT_EQ(busy.errorFrame()->message(), "Wait.");
    EXPECT_EQ(harness.finished(harness.send(requestTestText("next"))), requestTestText("next"));
    EXPECT_EQ(harness.transports->dials, 1);
}

TEST(PanelDaemonClient, LossFailsEveryWaiterAndTheNextRequestDialsAgain) {
    ScriptedDaemonSession session({[](PanelTestClient& panel) {
                                       ScriptedPanelDaemon::acceptHello(panel);
                                       panel.next();
                                       panel.next();
                                   },
                                   ScriptedPanelDaemon::echoUntilClosed});
    auto& harness = session.harness;

    auto first = harness.send(requestTestText("1"));
    auto second = harness.send(requestTestText("2"));
    EXPECT_EQ(failureOf<RegistryError>(std::move(first)), RegistryError::disconnected());
    EXPECT_EQ(failureOf<RegistryError>(std::move(second)), RegistryError::disconnected());
    EXPECT_FALSE(harness.client->isConnected());
    EXPECT_EQ(harness.finished(harness.send(requestTestText("3"))), requestTestText("3"));
    EXPECT_EQ(harness.transports->dials, 2);
    EXPECT_EQ(harness.launcher->calls, 0);
}

TEST(PanelDaemonClient, StateSubscription) {
    ClientOptions options;
    options.capabilities = options.capabilities | PanelCapabilities::stateSubscription;
    ScriptedDaemonSession session({[](PanelTestClient& panel) {
                                      ScriptedPanelDaemon::acceptHello(panel);
                                      const PanelFrame subscribe = panel.next();
                                      panel.sendBytes(
                                          ScriptedPanelDaemon::resultBytes(subscribe.requestId, {}));
                                      panel.send(PanelFrame(PanelOpcode::state, 0, requestTestText("busy")));
                                      panel.closedWithoutMoreFrames();
                                  }},
                                  options);
    auto& harness = session.harness;

    std::promise<Bytes> state;
    auto handler = [&state](Bytes payload) { return stateKeptIn(state, std::move(payload)); };
    harness.run(harness.client->subscribeToState(5s, handler));
    EXPECT_EQ(DaemonClientHarness::finished(state.get_future()), requestTestText("busy"));
}

TEST(PanelDaemonClient, StateSubscriptionNeedsTheCapability) {
    ScriptedDaemonSession session({ScriptedPanelDaemon::echoUntilClosed});
    auto& harness = session.harness;
    auto handler = [](Bytes) -> asio::awaitable<void> { co_return; };
    const auto error = failureOf<ClientError>(harness.start(harness.client->subscribeToState(5s, handler)));
    EXPECT_EQ(error, ClientError::capabilityUnavailable(PanelCapabilities::stateSubscription));
    EXPECT_STREQ(error.what(), "the daemon does not provide capabilities 0x8");
}

TEST(PanelDaemonClient, AgainstTheDaemonServer) {
    DaemonServerHarness server;
    DaemonClientHarness harness;
    harness.launcher = std::make_shared<CountingLauncher>(false);
    harness.client = PanelDaemonClient::make(
        harness.io.get_executor(), harness.clock, server.paths,
        PanelCapabilities::progress | PanelCapabilities::cancellation | PanelCapabilities::gracefulShutdown,
        harness.launcher, 64 * 1024 * 1024, 8, 14, PanelReconnectBackoff::steady(100ms, 800ms));

    EXPECT_EQ(
        harness.run(harness.client->request(TestCommand::echo, requestTestText("hi"), {}, 30s, nullptr)),
        requestTestText("hi"));
    auto gated = harness.start(harness.client->request(TestCommand::gated, {}, {}, 30s, nullptr));
    // Requests are routed in order: once a later echo is answered, the gated one is in the router.
    EXPECT_EQ(harness.run(harness.client->request(TestCommand::echo, {}, {}, 30s, nullptr)), Bytes{});
    harness.run(harness.client->cancel(2));
    EXPECT_EQ(failureOf<RegistryError>(std::move(gated)), RegistryError::cancelled(2));
    ASSERT_TRUE(DaemonClientHarness::eventually([&] { return server.scripted().cancelled().size() == 1; }));
    EXPECT_EQ(server.scripted().cancelled(), std::vector<std::uint64_t>{2});
    EXPECT_EQ(harness.launcher->calls, 0);

    // The shutdown frame written just before the close still reaches the daemon.
    harness.run(harness.client->close(true));
    EXPECT_TRUE(DaemonClientHarness::eventually([&] { return server.scripted().shutdownCalls() == 1; }));
}
