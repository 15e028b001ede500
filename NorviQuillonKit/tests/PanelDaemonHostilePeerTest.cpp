// The daemon's socket against peers that lie, stall or never read: each gets an error frame where it
// can still hear one and loses its connection, while everyone else goes on being served.
#include "NorviQuillonKit/QuillonTesting/DaemonServerHarness.h"

#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Testing/HostilePropertyLists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>

using namespace quillon;
using namespace quillon::testing;
using namespace std::chrono_literals;
namespace ErrorCode = PanelDaemonErrorCode;

namespace {

// The next frame is an error with `code` for request 0 or `id`, and then the connection closes.
void expectRefusedAndClosed(PanelTestClient& client, std::uint64_t id, std::string_view code) {
    const PanelFrame frame = client.next();
    EXPECT_EQ(frame.requestId, id);
    EXPECT_EQ(PanelTestClient::errorOf(frame).code(), code);
    EXPECT_TRUE(client.closedWithoutMoreFrames());
}

void expectServed(PanelTestClient& client, std::uint64_t id) {
    client.request(PanelOpcode::ping, id);
    const PanelFrame pong = client.next();
    EXPECT_EQ(pong.opcode, PanelOpcode::pong);
    EXPECT_EQ(pong.requestId, id);
}

// Waits (in real time, briefly) until `n` connections are open.
void awaitConnections(DaemonServerHarness& harness, std::size_t n) {
    for (int i = 0; i < 2500 && harness.call(harness.server->connectionCount()) != n; ++i)
        std::this_thread::sleep_for(2ms);
    ASSERT_EQ(harness.call(harness.server->connectionCount()), n);
}

} // namespace

TEST(PanelDaemonHostilePeer, HelloBodiesThatWouldHurtTheReaderAreRefusedWhileOthersAreServed) {
    struct Case {
        const char* name;
        Bytes body;
        std::uint64_t answeredId; // a body too large is refused as it arrives, before its frame is whole
        std::string_view message;
    };
    const Case cases[] = {
        // 175,000 levels once crashed the daemon inside the XML parser.
        {"deeply nested XML", kadro::testing::nestedXmlPropertyList(175'000), 0, "The HELLO body is too large."},
        {"nested XML within the size", kadro::testing::nestedXmlPropertyList(2'000), 3,
         "The HELLO body could not be decoded."},
        // 16 KB that decode to 30 MB.
        {"amplified binary", kadro::testing::amplifiedBinaryPropertyList(10'000, 3'000), 3,
         "The HELLO body could not be decoded."},
    };
    DaemonServerHarness harness;
    auto bystander = harness.established();
    std::uint64_t id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = harness.client();
        try {
            client->send(PanelFrame(PanelOpcode::hello, 3, c.body));
        } catch (const std::system_error&) {
            // the daemon hung up before the whole body was written
        }
        const PanelFrame refusal = client->next();
        EXPECT_EQ(refusal.requestId, c.answeredId);
        const auto error = PanelTestClient::errorOf(refusal);
        EXPECT_EQ(error.code(), ErrorCode::invalidHello);
        EXPECT_EQ(error.message(), c.message);
        EXPECT_TRUE(client->closedWithoutMoreFrames());
        expectServed(*bystander, id++);
    }
}

TEST(PanelDaemonHostilePeer, AHeaderDeclaringMoreThanThirtyTwoMebibytesIsAnsweredBeforeTheClose) {
    DaemonServerHarness harness;
    for (const std::uint32_t length : {0xFFFFFFFFu, PanelWire::maxPayloadLength + 1}) {
        for (const bool afterHandshake : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "length " << length << (afterHandshake ? " established" : ""));
            auto client = afterHandshake ? harness.established() : harness.client();
            Bytes header = PanelFrame(PanelOpcode::ping, 4, Bytes{1}).encoded();
            header.resize(PanelFrame::headerLength);
            kadro::storeLE<std::uint32_t>(header.data(), length);
            client->sendBytes(header);
            const PanelFrame refusal = client->next();
            EXPECT_EQ(PanelTestClient::errorOf(refusal).code(), ErrorCode::invalidFrame);
            EXPECT_EQ(PanelTestClient::errorOf(refusal).message(),
                      "The frame's declared length is above the 32 MiB limit.");
            EXPECT_TRUE(client->closedWithoutMoreFrames());
        }
    }
}

TEST(PanelDaemonHostilePeer, SilentAndSlowPeersAreTimedOutWhileAQuietPanelStays) {
    auto clock = std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    DaemonServerHarness harness(std::make_shared<ScriptedRouter>(), QuillonDaemon::capabilities,
                                DaemonServerHarness::daemonLimits(), clock);
    // Advances once the server's one deadline timer is parked, so the advance reaches it.
    auto advance = [&](kadro::Duration by) {
        for (int i = 0; i < 2500 && clock->parkedSleeps() != 1; ++i)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(clock->parkedSleeps(), 1u);
        clock->advance(by);
    };
    auto quiet = harness.established();
    auto stalling = harness.established();
    auto silent = harness.client();
    auto slow = harness.client();
    awaitConnections(harness, 4);

    // A byte at a time does not extend the HELLO's deadline.
    const Bytes hello = PanelTestClient::helloFrame(PanelTestClient::hello()).encoded();
    const auto halfway = PanelDaemonConfiguration::helloDeadline / 2;
    slow->sendBytes(std::span(hello).first(5));
    advance(halfway);
    slow->sendBytes(std::span(hello).subspan(5, 5));
    advance(PanelDaemonConfiguration::helloDeadline - halfway);
    expectRefusedAndClosed(*silent, 0, ErrorCode::handshakeTimeout);
    expectRefusedAndClosed(*slow, 0, ErrorCode::handshakeTimeout);

    // A frame begun must arrive whole in time; the frame before it was served.
    Bytes bytes = PanelFrame(PanelOpcode::ping, 7).encoded();
    const Bytes begun = PanelFrame(TestCommand::echo, 8, Bytes(100, 'x')).encoded();
    bytes.insert(bytes.end(), begun.begin(), begun.begin() + 30);
    stalling->sendBytes(bytes);
    EXPECT_EQ(stalling->next().opcode, PanelOpcode::pong);
    advance(PanelDaemonConfiguration::frameDeadline);
    expectRefusedAndClosed(*stalling, 0, ErrorCode::frameTimeout);

    // A panel that sends nothing between frames is never timed out.
    advance(std::chrono::hours(24));
    expectServed(*quiet, 9);
}

// Connections that never say HELLO, renewed as they give way, keep no panel out: each panel that
// comes makes the oldest of them give way and is served. A connection told to go can still send what
// it was sending, and reads why before the connection ends.
TEST(PanelDaemonHostilePeer, ConnectionsThatNeverSayHelloKeepNoPanelOut) {
    DaemonServerHarness harness;
    const auto limit = std::size_t(DaemonServerHarness::daemonLimits().maximumConnections);
    std::vector<std::unique_ptr<PanelTestClient>> silent, panels;
    for (std::size_t i = 0; i < limit; ++i)
        silent.push_back(harness.client());
    awaitConnections(harness, limit);
    for (std::size_t n = 0; n < limit; ++n) {
        SCOPED_TRACE(::testing::Message() << "panel " << n);
        panels.push_back(harness.established());
        expectServed(*panels.back(), n + 1);
        // The oldest silent one was told; what it sends now is taken, and it reads the refusal.
        silent[n]->send(PanelTestClient::helloFrame(PanelTestClient::hello()));
        expectRefusedAndClosed(*silent[n], 0, ErrorCode::connectionLimit);
        silent[n]->close();
        if (n + 1 == limit) break;
        silent.push_back(harness.client()); // renewed
        awaitConnections(harness, limit + n + 1);
    }
    // Every slot holds a panel: the next client is told at once, and reads it after sending its
    // HELLO into a connection the daemon has already answered.
    auto late = harness.client();
    pollfd answered{late->fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&answered, 1, 5000), 1);
    EXPECT_NO_THROW(late->send(PanelTestClient::helloFrame(PanelTestClient::hello())));
    expectRefusedAndClosed(*late, 0, ErrorCode::connectionLimit);
    for (std::size_t n = 0; n < limit; ++n)
        expectServed(*panels[n], 100 + n);
}

TEST(PanelDaemonHostilePeer, AFullSizePayloadIsReadAsItArrives) {
    DaemonServerHarness harness;
    // The guard against a hang is generous: 32 MiB each way on a loaded machine.
    auto client = harness.established(PanelTestClient::allCapabilities, std::chrono::seconds(60));
    auto bystander = harness.established();
    Bytes payload(PanelWire::maxPayloadLength);
    for (std::size_t i = 0; i < payload.size(); i += 4096)
        payload[i] = static_cast<std::uint8_t>(i >> 12);
    client->request(TestCommand::echo, 1, payload);
    expectServed(*bystander, 2);
    const PanelFrame echoed = client->next();
    EXPECT_EQ(echoed.opcode, PanelOpcode::result);
    EXPECT_TRUE(echoed.payload == payload);
}

TEST(PanelDaemonHostilePeer, AClientThatNeverReadsIsDroppedAtItsQueueLimit) {
    DaemonServerHarness harness(std::make_shared<ScriptedRouter>(), QuillonDaemon::capabilities,
                                {8, 1 << 20, "1.0.0", 8});
    auto bystander = harness.established();
    auto hoarder = harness.established();
    timeval guard{10, 0};
    ::setsockopt(hoarder->fd(), SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof guard);
    // Pings whose pongs it never reads, 64 KiB at a time, until the daemon hangs up.
    Bytes pings;
    for (int i = 0; i < 4096; ++i) {
        const Bytes ping = PanelFrame(PanelOpcode::ping, std::uint64_t(i + 1)).encoded();
        pings.insert(pings.end(), ping.begin(), ping.end());
    }
    std::optional<int> refusedWith;
    for (int round = 0; round < 4096 && !refusedWith; ++round) {
        try {
            hoarder->sendBytes(pings);
        } catch (const std::system_error& e) {
            refusedWith = e.code().value();
        }
    }
    ASSERT_TRUE(refusedWith.has_value()) << "the daemon kept reading";
    EXPECT_TRUE(*refusedWith == EPIPE || *refusedWith == ECONNRESET) << std::strerror(*refusedWith);
    awaitConnections(harness, 1);
    expectServed(*bystander, 1);
}

namespace {

// A server on a manual clock whose one deadline timer the test moves on.
struct StallHarness {
    explicit StallHarness(QuillonDaemon::Limits limits = DaemonServerHarness::daemonLimits())
        : harness(std::make_shared<ScriptedRouter>(), QuillonDaemon::capabilities, std::move(limits), clock) {}

    // Advances once a deadline timer started after `sleepsBefore` requests is parked.
    void advance(kadro::Duration by, std::size_t sleepsBefore = 0) {
        for (int i = 0; i < 2500 && (clock->parkedSleeps() != 1 || clock->sleeps().size() <= sleepsBefore); ++i)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(clock->parkedSleeps(), 1u);
        clock->advance(by);
    }

    std::shared_ptr<kadro::ManualClock> clock =
        std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    DaemonServerHarness harness;
};

// A ping answered, then the first `sent` bytes of an echo frame of `length` payload bytes, in one write
// the daemon reads whole; the pong says it has.
void stallInsideAFrame(PanelTestClient& client, std::uint64_t id, std::size_t length, std::size_t sent) {
    Bytes bytes = PanelFrame(PanelOpcode::ping, id).encoded();
    const Bytes frame = PanelFrame(TestCommand::echo, id + 1, Bytes(length, 's')).encoded();
    bytes.insert(bytes.end(), frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(sent));
    client.sendBytes(bytes);
    EXPECT_EQ(client.next().opcode, PanelOpcode::pong);
}

constexpr std::string_view stalledMessage = "A frame stalled while other panels waited.";

} // namespace

// Frames larger than the unclaimed size share one budget: a frame that does not fit waits, unread,
// while small frames are still served, and a connection stalled on its granted frame gives way.
TEST(PanelDaemonHostilePeer, AFrameStalledOnTheBufferBudgetGivesWayToOneThatWaits) {
    auto limits = DaemonServerHarness::daemonLimits();
    limits.maximumBufferedBytes = 1 << 20;
    StallHarness stall(limits);
    auto& harness = stall.harness;
    auto quiet = harness.established();
    auto stalling = harness.established();
    auto sender = harness.established(PanelTestClient::allCapabilities, 20s);
    constexpr std::size_t length = 600 * 1024; // two do not fit the budget
    stallInsideAFrame(*stalling, 1, length, 30'000);

    const std::size_t sleepsBefore = stall.clock->sleeps().size();
    const Bytes payload(length, 'p');
    std::jthread writer([&] { sender->request(TestCommand::echo, 5, payload); });
    // The waiting frame is not read while the stalled one holds the budget; small frames are.
    expectServed(*quiet, 3);
    EXPECT_TRUE(sender->silentFor(200ms));
    stall.advance(PanelDaemonConfiguration::frameStallAllowance, sleepsBefore);

    const PanelFrame refusal = stalling->next();
    EXPECT_EQ(PanelTestClient::errorOf(refusal).code(), ErrorCode::frameTimeout);
    EXPECT_EQ(PanelTestClient::errorOf(refusal).message(), stalledMessage);
    EXPECT_TRUE(stalling->closedWithoutMoreFrames());
    writer.join();
    const PanelFrame echoed = sender->next();
    EXPECT_EQ(echoed.opcode, PanelOpcode::result);
    EXPECT_TRUE(echoed.payload == payload);
    expectServed(*quiet, 4);
}

// Every slot held by a panel stalled inside a frame: a new panel takes the slot of the one stalled
// longest, while one that stalled only just now, or a quiet panel, keeps its own.
TEST(PanelDaemonHostilePeer, PanelsStalledInsideAFrameKeepNoNewPanelOut) {
    StallHarness stall;
    auto& harness = stall.harness;
    const auto limit = std::size_t(DaemonServerHarness::daemonLimits().maximumConnections);
    std::vector<std::unique_ptr<PanelTestClient>> stalled, panels;
    for (std::size_t i = 0; i + 2 < limit; ++i) {
        stalled.push_back(harness.established());
        stallInsideAFrame(*stalled.back(), 1, 1 << 20, 40'000);
    }
    auto quiet = harness.established();
    stall.advance(PanelDaemonConfiguration::frameStallAllowance);
    auto fresh = harness.established();
    stallInsideAFrame(*fresh, 1, 1 << 20, 40'000);
    awaitConnections(harness, limit);

    for (std::size_t n = 0; n < stalled.size(); ++n) {
        SCOPED_TRACE(::testing::Message() << "panel " << n);
        panels.push_back(harness.established());
        expectServed(*panels.back(), 10);
        const PanelFrame refusal = stalled[n]->next();
        EXPECT_EQ(PanelTestClient::errorOf(refusal).code(), ErrorCode::frameTimeout);
        EXPECT_EQ(PanelTestClient::errorOf(refusal).message(), stalledMessage);
        EXPECT_TRUE(stalled[n]->closedWithoutMoreFrames());
    }
    // Only the fresh stall and the quiet panel are left of the first ones: the next panel is refused.
    auto late = harness.client();
    late->send(PanelTestClient::helloFrame(PanelTestClient::hello()));
    expectRefusedAndClosed(*late, 0, ErrorCode::connectionLimit);
    expectServed(*quiet, 20);
}
