/*
 * Drives a running panel daemon over its Unix socket and checks the frames, closes and counters
 * that come back. In most tests a harness runs the server, a test client sends raw frames, and a
 * scripted router parks chosen requests at a gate keyed by request id, so the test decides when a
 * request is in flight and when it ends. Frames on one connection are handled in order, so a ping
 * often serves as a marker: its pong shows that earlier frames were read. State that changes
 * without a frame is polled with a bounded wait, through calls run on the server. The idle and
 * cancellation tests build their own io_context instead, because they control the clock or the
 * serve loop directly.
 */
#include "NorviQuillonKit/QuillonTesting/DaemonServerHarness.h"

#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "NorviQuillonKit/QuillonDaemon/PanelStatePublishingRouter.h"

#include "KadroShared/Core/Async/ManualClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <linux/capability.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillon;
using namespace quillon::testing;
using namespace std::chrono_literals;

namespace {

// Copies the characters alone, without a terminating zero, so payloads compare equal byte for
// byte.
Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// The next frame must be an error for `id` with `code`; returns its message.
std::string expectError(PanelTestClient& client, std::uint64_t id, std::string_view code) {
    // Consumes exactly one frame, so calls must follow the order in which the daemon answers.
    // Mismatches are recorded with EXPECT and the test goes on; the message is returned so that a
    // caller can compare it or, as in the truncation check, just measure it.
    const PanelFrame frame = client.next();
    EXPECT_EQ(frame.requestId, id);
    EXPECT_EQ(frame.flags.rawValue, 0x07);
    const auto body = PanelTestClient::errorOf(frame);
    EXPECT_EQ(body.code(), code);
    return body.message();
}

} // namespace

TEST(PanelDaemonServer, HelloIsAnsweredWithTheNegotiatedCapabilitiesAndBuild) {
    DaemonServerHarness harness;
    auto client = harness.client();
    const PanelHelloAck ack = client->handshake(PanelTestClient::allCapabilities);
    // The scripted router gets 7 here even though the client offers everything; the publishing
    // router further down negotiates 15, which is the same set plus the bit of value 8.
    EXPECT_EQ(ack.negotiatedCapabilities.rawValue, 7u);
    EXPECT_EQ(ack.daemonBuild, "1.0.0");

    client->request(PanelOpcode::ping, 42);
    const PanelFrame pong = client->next();
    EXPECT_EQ(pong.opcode, PanelOpcode::pong);
    EXPECT_EQ(pong.requestId, 42u);
    EXPECT_TRUE(pong.payload.empty());
    // A frame with an empty payload carries no flags, as the empty progress result and the empty
    // state frame also show; error frames carry 0x07.
    EXPECT_EQ(pong.flags.rawValue, 0);
}

TEST(PanelDaemonServer, HandshakeRefusalsAnswerOnceAndClose) {
    PanelHello badMagic = PanelTestClient::hello();
    badMagic.magic = "QLN2";
    PanelHello version2 = PanelTestClient::hello();
    version2.protocolVersion = 2;
    PanelHello otherProcess = PanelTestClient::hello();
    // Still a well-formed HELLO, but it claims a process id other than the one at the far end of
    // the socket, so it has to get past decoding and negotiation to reach the peer check.
    otherProcess.processIdentifier += 1;
    struct Case {
        const char* name;
        PanelFrame first;
        std::string_view code;
        std::string_view message;
    };
    // The cases run from the outermost check inwards: wrong opcode, undecodable body, failed
    // negotiation, then wrong peer. Every first frame uses id 3, which the refusal must repeat.
    const Case cases[] = {
        {"ping first", PanelFrame(PanelOpcode::ping, 3), PanelDaemonErrorCode::handshakeRequired,
         "HELLO must be the first frame on a connection."},
        {"request first", PanelFrame(TestCommand::echo, 3, text("x")),
         PanelDaemonErrorCode::handshakeRequired, "HELLO must be the first frame on a connection."},
        {"undecodable", PanelFrame(PanelOpcode::hello, 3, text("not a plist")),
         PanelDaemonErrorCode::invalidHello, "The HELLO body could not be decoded."},
        {"empty hello", PanelFrame(PanelOpcode::hello, 3), PanelDaemonErrorCode::invalidHello,
         "The HELLO body could not be decoded."},
        {"bad magic", PanelTestClient::helloFrame(badMagic, 3), PanelDaemonErrorCode::invalidHello,
         "The HELLO could not be negotiated with this daemon."},
        {"version 2", PanelTestClient::helloFrame(version2, 3), PanelDaemonErrorCode::invalidHello,
         "The HELLO could not be negotiated with this daemon."},
        {"other process", PanelTestClient::helloFrame(otherProcess, 3), PanelDaemonErrorCode::peerMismatch,
         "The HELLO credentials do not match the socket peer."},
    };
    DaemonServerHarness harness;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = harness.client();
        // Frames after a refused first frame in the same write are never handled.
        Bytes bytes = c.first.encoded();
        // The trailing echo has id 4 and would be answered if the daemon went on parsing its
        // buffer after the refusal. Sending both frames in one write makes it likely that they are
        // already buffered together.
        const Bytes echo = PanelFrame(TestCommand::echo, 4, text("y")).encoded();
        bytes.insert(bytes.end(), echo.begin(), echo.end());
        client->sendBytes(bytes);
        EXPECT_EQ(expectError(*client, 3, c.code), c.message);
        EXPECT_TRUE(client->closedWithoutMoreFrames());
    }
}

TEST(PanelDaemonServer, SecondHelloClosesTheConnectionAndCancelsItsRequestsQuietly) {
    DaemonServerHarness harness;
    auto client = harness.established();
    // Stays parked at its gate, so a request is in flight when the second HELLO arrives. The
    // single error names id 6, the HELLO, and request 5 gets no frame of its own.
    client->request(TestCommand::gated, 5);
    client->send(PanelTestClient::helloFrame(PanelTestClient::hello(), 6));
    EXPECT_EQ(expectError(*client, 6, PanelDaemonErrorCode::unexpectedHello),
              "The handshake has already completed on this connection.");
    EXPECT_TRUE(client->closedWithoutMoreFrames());
    // The dropped connection's request ends without the router's cancel being called.
    for (int i = 0; i < 500 && harness.call(harness.server->inFlightCount()) != 0; ++i)
        std::this_thread::sleep_for(2ms);
    // The drop happens on the server's side after the client sees the close, hence the wait of up
    // to one second (500 rounds of 2 ms) before the count is compared.
    EXPECT_EQ(harness.call(harness.server->inFlightCount()), 0u);
    EXPECT_TRUE(harness.scripted().cancelled().empty());
}

TEST(PanelDaemonServer, AdmissionRefusalsLeaveTheConnectionOpen) {
    DaemonServerHarness harness;
    auto client = harness.established();
    // A result is something the daemon sends, so a client using that opcode is refused before any
    // router sees it. The error still carries the client's id, and the connection goes on to serve
    // the requests below.
    client->request(PanelOpcode::result, 7, text("x"));
    EXPECT_EQ(expectError(*client, 7, PanelDaemonErrorCode::reservedOpcode),
              "That opcode is reserved by the kit.");
    client->request(TestCommand::echo, 0, text("x"));
    EXPECT_EQ(expectError(*client, 0, PanelDaemonErrorCode::invalidRequestID),
              "Request identifier 0 cannot correlate a response.");

    // The first request 9 is held at its gate, so the second one meets an id that is still taken.
    // Only the second is refused; the first keeps running and delivers its result below.
    client->request(TestCommand::gated, 9);
    client->request(TestCommand::gated, 9);
    EXPECT_EQ(expectError(*client, 9, PanelDaemonErrorCode::duplicateRequestID),
              "That request identifier is already in flight.");
    // Another connection may use the same id at the same time.
    auto other = harness.established();
    other->request(TestCommand::echo, 9, text("other"));
    EXPECT_EQ(other->next().payload, text("other"));

    // The gate is looked up by request id alone. The other connection's request 9 was an echo,
    // which has already been answered, so this releases the first client's request.
    harness.scripted().gate(9).resume(text("done"));
    const PanelFrame result = client->next();
    EXPECT_EQ(result.opcode, PanelOpcode::result);
    EXPECT_EQ(result.payload, text("done"));
    // Once finished, the id can be used again.
    client->request(TestCommand::echo, 9, text("again"));
    EXPECT_EQ(client->next().payload, text("again"));
}

TEST(PanelDaemonServer, TheNinthRequestInFlightIsRefusedWithBackpressure) {
    DaemonServerHarness harness;
    auto client = harness.established();
    for (std::uint64_t id = 1; id <= 8; ++id)
        client->request(TestCommand::gated, id);
    // Requests 1 to 8 fill the harness's in-flight limit. The ninth is read and refused with an
    // error instead of being queued, and it takes no slot.
    client->request(TestCommand::echo, 9, text("x"));
    EXPECT_EQ(expectError(*client, 9, PanelDaemonErrorCode::backpressure),
              "The daemon is at its in-flight limit.");
    EXPECT_TRUE(harness.call(harness.server->isReadSuspended()));

    // At the limit a connection without requests is not read; its ping waits for a free slot.
    auto idle = harness.established();
    idle->request(PanelOpcode::ping, 1);
    EXPECT_TRUE(idle->silentFor(100ms));
    // The busy connection is still read.
    client->request(PanelOpcode::ping, 10);
    EXPECT_EQ(client->next().opcode, PanelOpcode::pong);

    // Freeing one slot, from eight requests down to seven, delivers result 1 and also resumes
    // reading of the idle connection, whose ping has been waiting since before the gate opened.
    harness.scripted().gate(1).resume(Bytes{});
    EXPECT_EQ(client->next().requestId, 1u);
    EXPECT_EQ(idle->next().opcode, PanelOpcode::pong);
    // Releases requests 2 to 8 as well, so that none is still parked at its gate when the test
    // ends.
    for (std::uint64_t id = 2; id <= 8; ++id)
        harness.scripted().gate(id).resume(Bytes{});
}

TEST(PanelDaemonServer, AtMostEightConnectionsAreServedAndTheNextIsToldSo) {
    DaemonServerHarness harness;
    std::vector<std::unique_ptr<PanelTestClient>> clients;
    for (int i = 0; i < 8; ++i)
        clients.push_back(harness.established());
    // Told at once, before it says anything.
    auto ninth = harness.client();
    // The error has id 0 because no request was read that it could answer. The refused connection
    // is not counted either: the count stays at 8.
    EXPECT_EQ(expectError(*ninth, 0, PanelDaemonErrorCode::connectionLimit),
              "The daemon is serving as many connections as it allows.");
    EXPECT_TRUE(ninth->closedWithoutMoreFrames());
    EXPECT_EQ(harness.call(harness.server->connectionCount()), 8u);

    // A freed slot goes to the next client.
    clients.front()->close();
    // The daemon learns of the close in its own time. Without waiting for the count to fall to 7,
    // the tenth client could arrive while eight are still counted and be turned away.
    for (int i = 0; i < 500 && harness.call(harness.server->connectionCount()) != 7; ++i)
        std::this_thread::sleep_for(2ms);
    auto tenth = harness.established();
    tenth->request(PanelOpcode::ping, 1);
    EXPECT_EQ(tenth->next().opcode, PanelOpcode::pong);
}

TEST(PanelDaemonServer, SixtyFourConnectionsWithEightRequestsInFlightEachAllGetTheirAnswers) {
    constexpr int connections = 64, perConnection = 8;
    // Raises the limits to 512 requests in flight and 64 connections. At the harness's usual
    // limits of eight each, this load would be refused.
    DaemonServerHarness harness(std::make_shared<ScriptedRouter>(), QuillonDaemon::capabilities,
                                {connections * perConnection, 64 * 1024 * 1024, "1.0.0", connections});
    std::vector<std::unique_ptr<PanelTestClient>> clients;
    for (int c = 0; c < connections; ++c) {
        clients.push_back(harness.established());
        // Each connection's requests go out in one write; ids are unique across connections.
        Bytes batch;
        for (int r = 0; r < perConnection; ++r) {
            // Ids count up across connections: c = 2 and r = 3 give 2 * 8 + 3 + 1 = 20. They must
            // be unique over all connections here because the router's gates are found by request
            // id alone.
            const Bytes frame = PanelFrame(TestCommand::gated, std::uint64_t(c * perConnection + r + 1)).encoded();
            batch.insert(batch.end(), frame.begin(), frame.end());
        }
        clients.back()->sendBytes(batch);
    }
    for (int i = 0; i < 2500 && harness.call(harness.server->inFlightCount()) != connections * perConnection; ++i)
        std::this_thread::sleep_for(2ms);
    // Stops the test if not all 512 requests arrived within about five seconds, since the loops
    // below count on every one of them being parked and then answered.
    ASSERT_EQ(harness.call(harness.server->inFlightCount()), std::size_t(connections * perConnection));

    // Each result is its own id written as text, so a result delivered under the wrong id shows up
    // when payload and id are compared below.
    for (std::uint64_t id = 1; id <= connections * perConnection; ++id)
        harness.scripted().gate(id).resume(text(std::to_string(id)));
    for (int c = 0; c < connections; ++c) {
        // Answers may come in any order, so they are collected in a set. Eight distinct ids show
        // that none was answered twice, and the smallest must be the connection's first: 17 for c
        // = 2. An answer sent to the wrong connection would upset one of these checks.
        std::set<std::uint64_t> answered;
        for (int r = 0; r < perConnection; ++r) {
            const PanelFrame result = clients[c]->next();
            EXPECT_EQ(result.opcode, PanelOpcode::result);
            EXPECT_EQ(result.payload, text(std::to_string(result.requestId)));
            answered.insert(result.requestId);
        }
        EXPECT_EQ(answered.size(), std::size_t(perConnection));
        EXPECT_EQ(*answered.begin(), std::uint64_t(c * perConnection + 1));
    }
}

TEST(PanelDaemonServer, ProgressFramesFollowTheReportingRules) {
    DaemonServerHarness harness;
    auto client = harness.established();
    client->request(TestCommand::progress, 3);
    std::vector<std::uint64_t> completed;
    PanelFrame frame = client->next();
    // Reads until the first frame that is not progress, which must then be the final result. No
    // progress frame can therefore be missed ahead of it.
    for (; frame.opcode == PanelOpcode::progress; frame = client->next()) {
        EXPECT_EQ(frame.requestId, 3u);
        const auto body = PanelCodec::decode<PanelProgress>(frame.payload);
        EXPECT_EQ(body.total, 10u);
        completed.push_back(body.completed);
    }
    // Both reports are expected even though they carry the same completed count, so a repeated
    // value is passed on and not merged.
    EXPECT_EQ(completed, (std::vector<std::uint64_t>{5, 5}));
    EXPECT_EQ(frame.opcode, PanelOpcode::result);
    EXPECT_TRUE(frame.payload.empty());
    EXPECT_EQ(frame.flags.rawValue, 0);

    // Without the progress capability no report reaches the panel.
    auto quiet = harness.established(PanelCapabilities::cancellation);
    // The same command that produced two reports above now has the result as its very first frame.
    quiet->request(TestCommand::progress, 3);
    EXPECT_EQ(quiet->next().opcode, PanelOpcode::result);
}

TEST(PanelDaemonServer, CancellingSendsOneCancelledFrameEvenWhenTheRouterFinishesLater) {
    DaemonServerHarness harness;
    auto client = harness.established();
    // This command keeps running after it is cancelled, until its gate opens. That separates the
    // moment the panel is told from the moment the router is done.
    client->request(TestCommand::stubborn, 4);
    client->request(PanelOpcode::cancel, 4);
    EXPECT_EQ(expectError(*client, 4, PanelDaemonErrorCode::cancelled), "The request was cancelled.");
    // The id stays taken until the router has actually finished.
    client->request(TestCommand::echo, 4, text("x"));
    EXPECT_EQ(expectError(*client, 4, PanelDaemonErrorCode::duplicateRequestID),
              "That request identifier is already in flight.");

    // The late result must be dropped, since the panel already has its final frame for id 4. The
    // pong must be the next frame, and the silence check below catches a result that arrives after
    // it.
    harness.scripted().gate(4).resume(text("late result"));
    client->request(PanelOpcode::ping, 5);
    EXPECT_EQ(client->next().opcode, PanelOpcode::pong);
    // Cancelling an unknown or finished request gets no reply.
    client->request(PanelOpcode::cancel, 4);
    client->request(PanelOpcode::cancel, 77);
    EXPECT_TRUE(client->silentFor(50ms));
    // The router hears of the one cancel that met a running request; neither the repeated cancel
    // nor the one for id 77 is passed on.
    EXPECT_EQ(harness.scripted().cancelled(), std::vector<std::uint64_t>{4});
}

// The scripted router, noting the connection of each request and each connection it is told is gone.
class ConnectionNotingRouter final : public ScriptedRouter {
public:
    // Not a coroutine itself: it notes the connection as soon as it is called and hands back the
    // awaitable from route. The inner scope releases the lock first, so a request parked at its
    // gate never holds it. If two connections use the same id, the later one overwrites the
    // earlier.
    asio::awaitable<Bytes> routeFrom(std::uint64_t connection, PanelOpcode opcode, std::uint64_t requestID,
                                     Bytes payload, Progress progress) override {
        {
            std::lock_guard lock(mutex_);
            connections_[requestID] = connection;
        }
        return route(opcode, requestID, std::move(payload), std::move(progress));
    }
    asio::awaitable<void> connectionClosed(std::uint64_t connection) override {
        // Notices are appended in the order in which they run, and the test relies on that order
        // to see which connection was reported first.
        std::lock_guard lock(mutex_);
        closed_.push_back(connection);
        co_return;
    }
    std::uint64_t connectionOf(std::uint64_t requestID) {
        std::lock_guard lock(mutex_);
        // An id that was never routed yields 0 and leaves an entry for it in the map.
        return connections_[requestID];
    }
    std::vector<std::uint64_t> closed() {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    // Guards both containers, because the test thread reads them while the server is still running
    // requests.
    std::mutex mutex_;
    std::map<std::uint64_t, std::uint64_t> connections_;
    std::vector<std::uint64_t> closed_;
};

// Each request names its connection; a connection past its HELLO that goes is told of once, after its
// last request has ended, and one that never said HELLO is not told of.
TEST(PanelDaemonServer, TheRouterHearsOfAClosedConnectionOnceItsRequestsHaveEnded) {
    const auto router = std::make_shared<ConnectionNotingRouter>();
    DaemonServerHarness harness(router);
    auto busy = harness.established();
    auto idle = harness.established();
    // These two echoes exist to learn which connection number the daemon gave each client; the
    // clients themselves never see it.
    busy->request(TestCommand::echo, 1, text("a"));
    idle->request(TestCommand::echo, 2, text("b"));
    EXPECT_EQ(busy->next().opcode, PanelOpcode::result);
    EXPECT_EQ(idle->next().opcode, PanelOpcode::result);
    const auto busyID = router->connectionOf(1), idleID = router->connectionOf(2);
    EXPECT_NE(busyID, idleID);

    // The pong to request 4 shows that the daemon has read request 3 before the socket closes. The
    // stubborn request then outlives its connection until gate 3 opens.
    busy->request(TestCommand::stubborn, 3);
    busy->request(PanelOpcode::ping, 4);
    EXPECT_EQ(busy->next().opcode, PanelOpcode::pong);
    busy->close();
    idle->close();
    harness.client()->close(); // no HELLO
    // Waits up to 2.5 seconds for n notices and returns whatever has arrived, so a timeout shows
    // up as a failed comparison at the caller.
    const auto closedSoon = [&](std::size_t n) {
        for (int i = 0; i < 500 && router->closed().size() < n; ++i)
            std::this_thread::sleep_for(5ms);
        return router->closed();
    };
    // The idle connection is reported first although it was closed second, because the busy one
    // still has request 3 running.
    EXPECT_EQ(closedSoon(1), std::vector<std::uint64_t>{idleID});
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(router->closed().size(), 1u) << "a request of the busy one still runs";
    router->gate(3).resume(text("late"));
    EXPECT_EQ(closedSoon(2), (std::vector<std::uint64_t>{idleID, busyID}));
    // Leaves time for a surplus notice to appear, either a repeat or one for the connection that
    // never sent a HELLO.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(router->closed().size(), 2u);
}

TEST(PanelDaemonServer, OperationsOutsideTheNegotiatedCapabilitiesAreRefused) {
    DaemonServerHarness harness;
    // With progress alone, both cancelling and subscribing fall outside the agreed set. Each
    // refusal carries the id of the refused frame, which for the cancel is the id of its target.
    auto client = harness.established(PanelCapabilities::progress);
    client->request(TestCommand::gated, 2);
    client->request(PanelOpcode::cancel, 2);
    EXPECT_EQ(expectError(*client, 2, PanelDaemonErrorCode::capabilityMissing),
              "The negotiated capabilities do not cover this operation.");
    client->request(PanelOpcode::stateSubscribe, 3);
    expectError(*client, 3, PanelDaemonErrorCode::capabilityMissing);
    // The request named by the refused cancel keeps running.
    harness.scripted().gate(2).resume(text("ran"));
    EXPECT_EQ(client->next().payload, text("ran"));
}

TEST(PanelDaemonServer, RouterOutcomesBecomeFinalFrames) {
    DaemonServerHarness harness;
    auto client = harness.established();
    // The router's own refusal passes through with its code and its text. The text is cut to 512
    // characters, so the 600 sent next come back as 512.
    client->request(TestCommand::refuse, 1, text("Not today."));
    EXPECT_EQ(expectError(*client, 1, "refused"), "Not today.");
    client->request(TestCommand::refuse, 2, Bytes(600, 'a'));
    EXPECT_EQ(expectError(*client, 2, "refused").size(), 512u);
    // A failure that is not a deliberate refusal gets a fixed code and message, so no detail of
    // the router's exception reaches the panel.
    client->request(TestCommand::crash, 3);
    EXPECT_EQ(expectError(*client, 3, PanelDaemonErrorCode::routerFailure),
              "The request failed inside the daemon.");
}

TEST(PanelDaemonServer, ResultsUpToThirtyTwoMebibytesFitOneFrame) {
    DaemonServerHarness harness;
    // A 32 MiB frame takes seconds on a loaded machine: the read waits longer than the usual guard.
    auto client = harness.established(PanelTestClient::allCapabilities, std::chrono::seconds(60));
    // The payload is the wanted result size in decimal. The first request asks for exactly the
    // largest payload and must arrive whole; the second asks for one byte more and must become an
    // error in place of a result.
    client->request(TestCommand::sized, 1, text(std::to_string(PanelWire::maxPayloadLength)));
    const PanelFrame largest = client->next();
    EXPECT_EQ(largest.opcode, PanelOpcode::result);
    EXPECT_EQ(largest.payload.size(), PanelWire::maxPayloadLength);
    EXPECT_EQ(largest.flags.rawValue, 0x01);
    client->request(TestCommand::sized, 2, text(std::to_string(PanelWire::maxPayloadLength + 1)));
    EXPECT_EQ(expectError(*client, 2, PanelDaemonErrorCode::resultTooLarge),
              "The result does not fit a single frame.");
}

TEST(PanelDaemonServer, ShutdownDrainsWhileTheRouterIsAskedAndRequestsFinish) {
    DaemonServerHarness harness;
    auto busy = harness.established();
    auto idle = harness.established();
    auto requester = harness.established();
    // Held at its gate so that one connection still has work when the shutdown is granted, while
    // the other two have none.
    busy->request(TestCommand::gated, 1);
    requester->request(PanelOpcode::shutdown, 2);

    // While the router is still being asked, the server keeps serving every connection.
    for (int i = 0; i < 500 && harness.scripted().shutdownCalls() == 0; ++i)
        std::this_thread::sleep_for(2ms);
    idle->request(PanelOpcode::ping, 3);
    EXPECT_EQ(idle->next().opcode, PanelOpcode::pong);
    // The requester gets no reply while the router is still deciding, and none afterwards either:
    // the granted shutdown reaches it as a plain close.
    EXPECT_TRUE(requester->silentFor(30ms));

    harness.scripted().openShutdown();
    EXPECT_TRUE(requester->closedWithoutMoreFrames());
    EXPECT_TRUE(idle->closedWithoutMoreFrames());
    // A connection with a request in flight is still served until its last request ends.
    busy->request(PanelOpcode::ping, 4);
    EXPECT_EQ(busy->next().opcode, PanelOpcode::pong);
    // One request in flight is enough to keep the serve loop alive. Opening its gate below
    // delivers the last result, then closes that connection, ends the loop and removes the socket
    // file.
    EXPECT_FALSE(harness.loopHasEnded(20ms));
    harness.scripted().gate(1).resume(text("last"));
    EXPECT_EQ(busy->next().payload, text("last"));
    EXPECT_TRUE(busy->closedWithoutMoreFrames());
    EXPECT_TRUE(harness.loopHasEnded());
    EXPECT_TRUE(harness.call(harness.server->isStopped()));
    EXPECT_FALSE(std::filesystem::exists(harness.server->socketURL()));
}

TEST(PanelDaemonServer, AShutdownRequestWrittenJustBeforeThePanelClosesIsStillHandled) {
    DaemonServerHarness harness;
    auto client = harness.established();
    // A mebibyte of pings whose pongs the panel never reads: the daemon waits to write the rest.
    Bytes pings;
    for (std::uint64_t id = 1; id <= 64 * 1024; ++id) {
        const Bytes ping = PanelFrame(PanelOpcode::ping, id).encoded();
        pings.insert(pings.end(), ping.begin(), ping.end());
    }
    client->sendBytes(pings);
    // For a Unix socket, SIOCOUTQ tells how much sent data the peer has not yet taken, so zero
    // means the daemon has read every ping. Starting from -1 keeps an untouched value from passing
    // as zero.
    auto allRead = [&] {
        int unread = -1;
        return ::ioctl(client->fd(), SIOCOUTQ, &unread) == 0 && unread == 0;
    };
    for (int i = 0; i < 10000 && !allRead(); ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(allRead()) << "the daemon did not read the pings";

    // The close makes the daemon's writes fail; the frame before it is handled all the same.
    client->shutdown(2);
    client->close();
    for (int i = 0; i < 10000 && harness.scripted().shutdownCalls() == 0; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(harness.scripted().shutdownCalls(), 1);
    harness.scripted().openShutdown();
    EXPECT_TRUE(harness.loopHasEnded());
}

TEST(PanelDaemonServer, StoppingTwiceChangesNothingAndATickAfterwardsDoesNothing) {
    DaemonServerHarness harness;
    auto client = harness.established();
    // All three calls must return normally, and the client must see one clean close without any
    // further frame.
    harness.call(harness.server->stop());
    harness.call(harness.server->stop());
    harness.call(harness.server->tick());
    EXPECT_TRUE(client->closedWithoutMoreFrames());
    EXPECT_EQ(harness.call(harness.server->connectionCount()), 0u);
    EXPECT_TRUE(harness.loopHasEnded());
}

namespace {

// In a forked child: becomes `uid` while keeping only the right to pass owner-only folders, connects
// to `socket`, and reports how the daemon treated it: 0 closed without a byte, 1 anything else,
// 3 when the process cannot change its identity this way.
[[noreturn]] void connectAsAnotherUser(const std::filesystem::path& socket, uid_t uid) {
    // Leaving uid 0 would normally clear the permitted capabilities as well; PR_SET_KEEPCAPS
    // retains them. The group has to change first, because the right to do so is no longer
    // effective once the user has changed.
    if (::prctl(PR_SET_KEEPCAPS, 1) != 0 || ::setresgid(uid, uid, uid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
        ::_exit(3);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the capability interface splits the sets into two 32-bit halves, so the call
    // needs an array of two.
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) ::_exit(3);
    // The identity change emptied the effective set, so the one needed capability is raised again
    // from the permitted set that capget just read. If it is not there, capset fails and the child
    // reports 3.
    data[0].effective = 1u << CAP_DAC_OVERRIDE;
    if (::syscall(SYS_capset, &header, data) != 0) ::_exit(3);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds into a zeroed struct, so the path always
    // ends in a zero.
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    // A failed connect counts as 1, not 3: the refusal under test has to come from the daemon
    // after connecting, not from the file system.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(1);
    // Bounds the read at five seconds. A daemon that keeps the connection open makes recv fail,
    // which is reported as 1, and the parent does not wait forever.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // recv returns 0 only when the daemon closed without sending anything; a received byte or an
    // error both give 1. Leaving through _exit keeps the child from running the parent's exit
    // handlers or flushing its copied output buffers.
    char byte;
    ::_exit(::recv(fd, &byte, 1, 0) == 0 ? 0 : 1);
}

} // namespace

TEST(PanelDaemonServer, APeerOfAnotherUserIsRefusedAtAccept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    DaemonServerHarness harness;
    const pid_t child = ::fork();
    // The child never returns from this call, so it cannot run on into the rest of the test. Only
    // the forking thread exists in it; the daemon goes on running in the parent.
    if (child == 0) connectAsAnotherUser(harness.server->socketURL(), 65534);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "this system does not let a process keep DAC override across setuid";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's connection was not closed at once";
    EXPECT_EQ(harness.call(harness.server->connectionCount()), 0u);
    // Accepting goes on with the next client.
    auto client = harness.established();
    client->request(PanelOpcode::ping, 1);
    EXPECT_EQ(client->next().opcode, PanelOpcode::pong);
}

TEST(QuillonDaemon, TheIdleCheckStopsADaemonWithNoClientAndNoWork) {
    ScratchRoots roots;
    auto clock = std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    // Atomic because the daemon calls isBusy on the io thread while the test changes and reads
    // these values.
    std::atomic<bool> busy{true};
    std::atomic<int> busyChecks{0};
    auto isBusy = [&] {
        ++busyChecks;
        return busy.load();
    };
    asio::io_context io;
    std::promise<void> ended;
    auto endedFuture = ended.get_future();
    // The handler fulfils the promise whether main returned or threw, so the future tells that the
    // daemon ended, not how.
    asio::co_spawn(io,
                   QuillonDaemon::main(testPackaging(), std::make_shared<ScriptedRouter>(),
                                       QuillonDaemon::capabilities, DaemonServerHarness::daemonLimits(),
                                       std::chrono::seconds(300), isBusy, clock),
                   [&](std::exception_ptr, int) { ended.set_value(); });
    std::thread thread([&] { io.run(); });
    // Waits (in real time, briefly) until the watcher has asked for its `n`-th idle sleep.
    auto awaitIdleSleep = [&](std::size_t n) {
        for (int i = 0; i < 1000 && !(clock->sleeps().size() >= n && clock->parkedSleeps() == 1); ++i)
            std::this_thread::sleep_for(1ms);
        ASSERT_GE(clock->sleeps().size(), n);
    };

    awaitIdleSleep(1);
    EXPECT_EQ(clock->sleeps().front(), std::chrono::seconds(300));
    auto client = std::make_unique<PanelTestClient>(roots.paths.socketLocation().socket);
    client->handshake();
    // With isBusy now answering false, the open connection is the only thing that keeps the daemon
    // up. The count of 0 below shows that clients are checked first and the application is not
    // even asked.
    busy = false;
    clock->advance(std::chrono::seconds(300));
    awaitIdleSleep(2);
    EXPECT_EQ(busyChecks.load(), 0) << "an open connection counts as a client";

    client.reset();
    busy = true;
    // The daemon notices the disconnect in real time, so the first idle checks may still count the
    // client. Each round plays one more 300-second period until isBusy has been asked, or until
    // the daemon has ended, which the check below would report.
    while (busyChecks.load() == 0 && endedFuture.wait_for(0ms) != std::future_status::ready) {
        const auto checks = clock->sleeps().size();
        clock->advance(std::chrono::seconds(300));
        awaitIdleSleep(checks + 1);
    }
    EXPECT_NE(endedFuture.wait_for(0ms), std::future_status::ready) << "a busy application keeps the daemon";

    // With no client and no work left, the next idle check must end main by itself; io is stopped
    // only after that has been verified.
    busy = false;
    clock->advance(std::chrono::seconds(300));
    EXPECT_EQ(endedFuture.wait_for(5s), std::future_status::ready);
    io.stop();
    thread.join();
}

namespace {

// A minimal router that echoes payloads and keeps each publisher it is handed. They go into a
// list, so a second attachment would show up in the count. The mutex covers the test thread
// reading while the server attaches.
class PublishingRouter final : public PanelStatePublishingRouter {
public:
    asio::awaitable<Bytes> route(PanelOpcode, std::uint64_t, Bytes payload, Progress) override {
        co_return payload;
    }
    asio::awaitable<void> cancel(std::uint64_t) override { co_return; }
    asio::awaitable<void> shutdownWhenIdle() override { co_return; }
    asio::awaitable<void> attachStatePublisher(PanelStatePublisher publisher) override {
        std::lock_guard lock(mutex);
        publishers.push_back(std::move(publisher));
        co_return;
    }
    std::size_t publisherCount() {
        std::lock_guard lock(mutex);
        return publishers.size();
    }
    PanelStatePublisher first() {
        std::lock_guard lock(mutex);
        // Returns a copy, so publishing happens outside the lock. It throws when nothing has been
        // attached, which is why the test asserts the count first.
        return publishers.at(0);
    }

private:
    std::mutex mutex;
    std::vector<PanelStatePublisher> publishers;
};

} // namespace

TEST(PanelDaemonServer, APublishingRouterGetsOnePublisherAndSubscribersGetStateFrames) {
    auto router = std::make_shared<PublishingRouter>();
    DaemonServerHarness harness(router);
    auto subscriber = harness.client();
    EXPECT_EQ(subscriber->handshake().negotiatedCapabilities.rawValue, 15u);
    subscriber->request(PanelOpcode::stateSubscribe, 5);
    const PanelFrame subscribed = subscriber->next();
    EXPECT_EQ(subscribed.opcode, PanelOpcode::result);
    EXPECT_EQ(subscribed.requestId, 5u);
    EXPECT_TRUE(subscribed.payload.empty());
    auto bystander = harness.established();
    // Still one after two connections: the publisher belongs to the server and is not handed out
    // per client.
    ASSERT_EQ(router->publisherCount(), 1u);

    // Both states are published before either is read, so they must arrive in order, and the empty
    // one must be sent as a frame too. State frames carry id 0, which no request may use.
    harness.call(router->first().publish(Bytes{1, 2, 3}));
    harness.call(router->first().publish(Bytes{}));
    const PanelFrame state = subscriber->next();
    EXPECT_EQ(state.opcode, PanelOpcode::state);
    EXPECT_EQ(state.requestId, 0u);
    EXPECT_EQ(state.payload, (Bytes{1, 2, 3}));
    EXPECT_EQ(state.flags.rawValue, 0x03);
    const PanelFrame empty = subscriber->next();
    EXPECT_TRUE(empty.payload.empty());
    EXPECT_EQ(empty.flags.rawValue, 0);
    // A state frame sent to the bystander would have been queued ahead of this pong and read in
    // its place.
    bystander->request(PanelOpcode::ping, 1);
    EXPECT_EQ(bystander->next().opcode, PanelOpcode::pong) << "only subscribers receive state";
}

TEST(PanelDaemonServer, ACancelledServeLoopStopsTheServerInsteadOfSpinning) {
    ScratchRoots roots;
    asio::io_context io;
    auto server =
        QuillonDaemon::makeServer(io.get_executor(), roots.paths, std::make_shared<ScriptedRouter>(),
                                  QuillonDaemon::capabilities, DaemonServerHarness::daemonLimits());
    asio::cancellation_signal cancel;
    // A plain bool is enough because the io_context runs on the test thread alone, inside the run
    // calls below.
    bool ended = false;
    asio::co_spawn(io, server->run(),
                   asio::bind_cancellation_slot(cancel.slot(), [&](std::exception_ptr) { ended = true; }));
    // Lets the serve loop start and settle into its wait, so that the cancellation hits a running
    // loop.
    io.run_for(20ms);
    cancel.emit(asio::cancellation_type::terminal);
    // Gives the loop up to about a second to end. Each run_for returns when its time is up even if
    // the loop keeps spinning, so a failure shows in the check below and does not hang the test.
    for (int i = 0; i < 100 && !ended; ++i)
        io.run_for(10ms);
    EXPECT_TRUE(ended);
    auto stopped = asio::co_spawn(io, server->isStopped(), asio::use_future);
    // An io_context that has run out of work stays stopped, and run would then return at once
    // without executing the query. After the restart, run returns when the query is done, so the
    // future is ready for get.
    io.restart();
    io.run();
    EXPECT_TRUE(stopped.get());
}
