#include "NorviQuillonKit/Quillon/PanelDaemonClient.h"
#include "NorviQuillonKit/QuillonTesting/ScriptedPanelDaemon.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"
#include "NorviQuillonKit/tests/DaemonClientHarness.h"
#include "NorviQuillonKit/tests/ForeignUserListener.h"
#include "NorviQuillonKit/tests/ScriptedDaemonSession.h"
#include "NorviQuillonKit/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quillon;
using namespace quillon::testing;
using namespace std::chrono_literals;

namespace {

using ClientError = QuillonError;

Bytes dialTestText(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Advances the harness's clock past each of the next `count` sleeps as they park; returns them.
std::vector<kadro::Duration> dialTestPassPauses(DaemonClientHarness& harness, int count,
                                                const std::function<void(int)>& beforeAdvancing = {}) {
    std::vector<kadro::Duration> pauses;
    for (int i = 0; i < count; ++i) {
        // A woken sleep stays parked until its coroutine resumes: wait for the next one.
        const auto parkedNext = [&] {
            return harness.clock->sleeps().size() == pauses.size() + 1 && harness.clock->parkedSleeps() == 1;
        };
        if (!DaemonClientHarness::eventually(parkedNext)) throw std::runtime_error("no pause parked");
        pauses.push_back(harness.clock->sleeps().back());
        if (beforeAdvancing) beforeAdvancing(i);
        harness.clock->advance(pauses.back());
    }
    return pauses;
}

} // namespace

TEST(PanelReconnectBackoff, DelaysDoubleFromTheBaseUpToTheMaximum) {
    const auto steady = PanelReconnectBackoff::steady(100ms, 800ms);
    const std::pair<int, kadro::Duration> cases[] = {{-3, 100ms}, {0, 100ms}, {1, 200ms},  {2, 400ms},
                                                     {3, 800ms},  {4, 800ms}, {100, 800ms}};
    for (const auto& [attempt, delay] : cases)
        EXPECT_EQ(steady.delay(attempt), delay) << attempt;
    // Doubling stops after 16 steps even below the maximum.
    EXPECT_EQ(PanelReconnectBackoff::steady(1ns, 1s).delay(100), 65536ns);
}

TEST(PanelReconnectBackoff, JitterIsClampedAndRandomJitterStaysInRange) {
    auto backoff = PanelReconnectBackoff::steady(100ms, 800ms);
    const std::pair<double, kadro::Duration> cases[] = {{2.0, 800ms}, {-1.0, 0ms}, {0.5, 400ms}};
    for (const auto& [factor, delay] : cases) {
        backoff.jitter = [factor = factor] { return factor; };
        EXPECT_EQ(backoff.delay(3), delay) << factor;
    }
    const PanelReconnectBackoff random(100ms, 800ms);
    for (int i = 0; i < 50; ++i) {
        const auto d = random.delay(1);
        EXPECT_GE(d, 0ms);
        EXPECT_LE(d, 200ms);
    }
}

TEST(QuillonError, DescriptionTexts) {
    EXPECT_STREQ(ClientError::capabilityUnavailable(PanelCapabilities::stateSubscription).what(),
                 "the daemon does not provide capabilities 0x8");
    EXPECT_STREQ(ClientError::capabilityUnavailable(PanelCapabilities(std::uint64_t{0xAB})).what(),
                 "the daemon does not provide capabilities 0xAB");
    EXPECT_STREQ(ClientError::peerRejected().what(), "the daemon socket is not owned by this user");
    EXPECT_STREQ(ClientError::reconnectExhausted().what(),
                 "the daemon did not answer after the configured retries");
}

TEST(PanelDaemonClient, ConcurrentFirstRequestsShareOneDial) {
    ScriptedDaemonSession session({ScriptedPanelDaemon::echoUntilClosed});
    auto& harness = session.harness;

    auto first = harness.send(dialTestText("one"));
    auto second = harness.send(dialTestText("two"));
    EXPECT_EQ(DaemonClientHarness::finished(std::move(first)), dialTestText("one"));
    EXPECT_EQ(DaemonClientHarness::finished(std::move(second)), dialTestText("two"));
    EXPECT_EQ(harness.transports->dials, 1);
    EXPECT_EQ(session.daemon.accepted(), 1);
    EXPECT_EQ(harness.launcher->calls, 0);
    EXPECT_TRUE(harness.client->isConnected());
}

TEST(PanelDaemonClient, HelloCarriesTheClientsIdentityAndNegotiationIsTheIntersection) {
    std::optional<PanelHello> seen;
    ScriptedDaemonSession session(
        {[&](PanelTestClient& panel) {
            seen = ScriptedPanelDaemon::readHello(panel);
            panel.sendBytes(ScriptedPanelDaemon::acknowledgementBytes(PanelCapabilities::cancellation |
                                                                      PanelCapabilities::stateSubscription));
            ScriptedPanelDaemon::echoRequests(panel);
        }});
    auto& harness = session.harness;
    harness.send({}).get();

    EXPECT_EQ(seen->magic, PanelWire::helloMagic);
    EXPECT_EQ(seen->protocolVersion, 1);
    EXPECT_EQ(seen->kitVersion, PanelWire::kitVersion);
    EXPECT_EQ(seen->productBundleIdentifier.rawValue(), "com.kadro.tests.panel");
    EXPECT_EQ(seen->processIdentifier, ::getpid());
    EXPECT_EQ(seen->capabilities, PanelCapabilities::progress | PanelCapabilities::cancellation |
                                      PanelCapabilities::gracefulShutdown);
    EXPECT_EQ(harness.client->negotiatedCapabilities(), PanelCapabilities::cancellation);
}

TEST(PanelDaemonClient, DaemonUpAfterTheThirdFailedRetryIsReachedAfterPausesDoubling) {
    TempFolder folder;
    const auto socket = folder.path() / "d.sock";
    DaemonClientHarness harness;
    harness.makeClient(socket);
    std::unique_ptr<ScriptedPanelDaemon> daemon;

    auto reply = harness.send(dialTestText("late"));
    const auto pauses = dialTestPassPauses(harness, 4, [&](int pause) {
        if (pause == 3)
            daemon = std::make_unique<ScriptedPanelDaemon>(
                socket, std::vector<ScriptedPanelDaemon::Script>{ScriptedPanelDaemon::echoUntilClosed});
    });
    EXPECT_EQ(DaemonClientHarness::finished(std::move(reply)), dialTestText("late"));
    EXPECT_EQ(pauses, (std::vector<kadro::Duration>{100ms, 200ms, 400ms, 800ms}));
    EXPECT_EQ(harness.launcher->calls, 1);
    EXPECT_EQ(harness.transports->dials, 5); // the first dial, then one after each pause
}

TEST(PanelDaemonClient, DialFailuresThatEndTheEpisode) {
    struct Case {
        const char* name;
        int attempts;
        bool launcherAnswer;
        ClientError error;
        int dials;
    };
    const Case cases[] = {
        {"zero attempts", 0, true, ClientError::reconnectExhausted(), 1},
        {"launcher false", 14, false, ClientError::helperStartFailed(), 1},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        DaemonClientHarness harness;
        ClientOptions options;
        options.reconnectAttempts = c.attempts;
        options.launcherAnswer = c.launcherAnswer;
        harness.makeClient(folder.path() / "nobody-home.sock", options);
        EXPECT_EQ(failureOf<ClientError>(harness.send({})), c.error) << c.name;
        // An episode that ended at once leaves the client idle: the next request dials afresh.
        EXPECT_EQ(failureOf<ClientError>(harness.send({})), c.error) << c.name;
        EXPECT_EQ(harness.launcher->calls, 2) << c.name;
        EXPECT_EQ(harness.transports->dials, 2 * c.dials) << c.name;
        EXPECT_TRUE(harness.clock->sleeps().empty()) << c.name;
        EXPECT_FALSE(harness.client->isConnected()) << c.name;
    }
}

TEST(PanelDaemonClient, RefusedPeersAndHandshakesAreNotRetried) {
    const auto answerWithError = [](std::string code) {
        return [code](PanelTestClient& panel) {
            ScriptedPanelDaemon::readHello(panel);
            panel.send(PanelCodec::errorFrame(0, code, "refused"));
        };
    };
    const auto answerWithBytes = [](Bytes bytes) {
        return [bytes](PanelTestClient& panel) {
            ScriptedPanelDaemon::readHello(panel);
            panel.sendBytes(bytes);
            panel.closedWithoutMoreFrames();
        };
    };
    struct Case {
        const char* name;
        ScriptedPanelDaemon::Script script;
        ClientError error;
    };
    const Case cases[] = {
        {"peer mismatch", answerWithError(std::string(PanelDaemonErrorCode::peerMismatch)),
         ClientError::peerRejected()},
        {"other error code", answerWithError("versionMismatch"), ClientError::handshakeFailed()},
        {"closed without answer", [](PanelTestClient& panel) { ScriptedPanelDaemon::readHello(panel); },
         ClientError::handshakeFailed()},
        {"not an acknowledgement", answerWithBytes(PanelFrame(PanelOpcode::result, 0).encoded()),
         ClientError::handshakeFailed()},
        {"unparsable build", answerWithBytes(ScriptedPanelDaemon::acknowledgementBytes({}, "1..2")),
         ClientError::handshakeFailed()},
    };
    for (const auto& c : cases) {
        ScriptedDaemonSession session({c.script});
        auto& harness = session.harness;
        EXPECT_EQ(failureOf<ClientError>(harness.send({})), c.error) << c.name;
        EXPECT_EQ(harness.launcher->calls, 0) << c.name;
        EXPECT_EQ(harness.transports->dials, 1) << c.name;
        EXPECT_TRUE(session.daemon.finish().empty()) << c.name;
    }
}

TEST(PanelDaemonClient, SilentDaemonFailsTheHandshakeAfterTwoSeconds) {
    ScriptedDaemonSession session({[](PanelTestClient& panel) {
        ScriptedPanelDaemon::readHello(panel);
        panel.closedWithoutMoreFrames();
    }});
    auto& harness = session.harness;
    auto reply = harness.send({});
    ASSERT_TRUE(DaemonClientHarness::eventually([&] { return harness.clock->parkedSleeps() == 1; }));
    EXPECT_EQ(harness.clock->sleeps().back(), 2s);
    harness.clock->advance(1999ms);
    harness.clock->advance(1ms);
    EXPECT_EQ(failureOf<ClientError>(std::move(reply)), ClientError::handshakeFailed());
    EXPECT_EQ(harness.launcher->calls, 0);
    EXPECT_EQ(harness.transports->dials, 1);
}

TEST(PanelDaemonClient, SplitAcknowledgementIsReassembled) {
    ScriptedDaemonSession session({[](PanelTestClient& panel) {
        ScriptedPanelDaemon::readHello(panel);
        const Bytes ack = ScriptedPanelDaemon::acknowledgementBytes();
        // Header in two pieces, then the body: three reads on the panel's side.
        for (auto [from, to] : {std::pair<std::size_t, std::size_t>{0, 7}, {7, 16}, {16, ack.size()}}) {
            panel.sendBytes(std::span(ack).subspan(from, to - from));
            std::this_thread::sleep_for(20ms);
        }
        ScriptedPanelDaemon::echoRequests(panel);
    }});
    auto& harness = session.harness;
    EXPECT_EQ(harness.finished(harness.send(dialTestText("x"))), dialTestText("x"));
    EXPECT_EQ(harness.transports->dials, 1);
}

TEST(PanelDaemonClient, SocketOfAnotherUserIsRejectedWithoutStartingTheHelper) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a listener as another user";
    TempFolder folder;
    ForeignUserListener listener(folder.path() / "foreign.sock");
    DaemonClientHarness harness;
    harness.makeClient(folder.path() / "foreign.sock");
    EXPECT_EQ(failureOf<ClientError>(harness.send({})), ClientError::peerRejected());
    EXPECT_EQ(harness.launcher->calls, 0);
    EXPECT_EQ(harness.transports->dials, 1);
}

TEST(PanelDaemonClient, SocketFolderNotOursIsRejectedBeforeDialling) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand a folder to another user";
    TempFolder folder;
    const auto foreign = folder.path() / "foreign";
    std::filesystem::create_directory(foreign);
    ::chmod(foreign.c_str(), 0700);
    ASSERT_EQ(::chown(foreign.c_str(), ForeignUserListener::nobody, ForeignUserListener::nobody), 0);
    DaemonClientHarness harness;
    harness.makeClient(foreign / "d.sock");
    EXPECT_EQ(failureOf<ClientError>(harness.send({})), ClientError::peerRejected());
    EXPECT_EQ(harness.launcher->calls, 0);
    EXPECT_EQ(harness.transports->dials, 0);
}

TEST(PanelDaemonClient, CloseDuringTheBackoffFailsTheRequestAndDialsNoMore) {
    TempFolder folder;
    DaemonClientHarness harness;
    harness.makeClient(folder.path() / "nobody-home.sock");
    auto reply = harness.send({});
    ASSERT_TRUE(DaemonClientHarness::eventually([&] { return harness.clock->parkedSleeps() == 1; }));
    harness.run(harness.client->close(false));
    EXPECT_EQ(failureOf<ClientError>(std::move(reply)), ClientError::closed());
    EXPECT_EQ(harness.transports->dials, 1);
    EXPECT_EQ(failureOf<ClientError>(harness.send({})), ClientError::closed());
    EXPECT_EQ(harness.transports->dials, 1);
}

TEST(PanelDaemonClient, ClientsOfOneSocketStartItsDaemonOneAtATime) {
    TempFolder folder;
    const auto socket = folder.path() / "d.sock";
    std::unique_ptr<ScriptedPanelDaemon> daemon;
    DaemonClientHarness first, second;
    ClientOptions launching;
    // The daemon comes up only once the second client has found it missing.
    launching.launcherAction = [&] {
        DaemonClientHarness::eventually([&] { return second.transports->failedDials >= 1; });
        daemon = std::make_unique<ScriptedPanelDaemon>(
            socket, std::vector<ScriptedPanelDaemon::Script>{ScriptedPanelDaemon::echoUntilClosed,
                                                             ScriptedPanelDaemon::echoUntilClosed});
    };
    first.makeClient(socket, launching);
    second.makeClient(socket);

    auto one = first.send(dialTestText("one"));
    ASSERT_TRUE(DaemonClientHarness::eventually([&] { return first.launcher->calls == 1; }));
    auto two = second.send(dialTestText("two"));
    dialTestPassPauses(first, 1);
    EXPECT_EQ(DaemonClientHarness::finished(std::move(one)), dialTestText("one"));
    EXPECT_EQ(DaemonClientHarness::finished(std::move(two)), dialTestText("two"));
    EXPECT_EQ(second.launcher->calls, 0);
    EXPECT_EQ(second.transports->dials, 2); // before the launch and once it was up
    EXPECT_EQ(daemon->accepted(), 2);
}
