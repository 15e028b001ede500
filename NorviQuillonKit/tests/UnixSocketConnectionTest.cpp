#include "NorviQuillonKit/QuillonDaemon/UnixSocketConnection.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace quillon;

namespace {

// A connection over one end of a socket pair; the test plays the panel on the other end.
struct Pair {
    int panel = -1;
    std::unique_ptr<UnixSocketConnection> daemon;

    explicit Pair(std::int64_t maximumQueuedBytes = 1 << 20) {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
        panel = fds[1];
        daemon = std::make_unique<UnixSocketConnection>(fds[0], PanelPeerCredentials::of(fds[0]),
                                                        maximumQueuedBytes);
    }
    ~Pair() { ::close(panel); }

    void write(const Bytes& bytes) const {
        ASSERT_EQ(::write(panel, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    Bytes readAll() const {
        Bytes out(1 << 22);
        ::fcntl(panel, F_SETFL, O_NONBLOCK);
        ssize_t total = 0, n;
        while ((n = ::read(panel, out.data() + total, out.size() - total)) > 0)
            total += n;
        out.resize(total);
        return out;
    }
};

PanelFrame frame(std::uint64_t id, std::size_t payloadSize) {
    return PanelFrame(PanelOpcode{0x10}, id, Bytes(payloadSize, std::uint8_t(id)));
}

template <class E, class F> E thrown(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "nothing thrown";
    throw std::logic_error("unreachable");
}

} // namespace

TEST(UnixSocketConnection, ReadsFramesAsTheyCompleteWithinItsBudget) {
    Pair pair;
    const Bytes first = frame(1, 10).encoded();
    pair.write(Bytes(first.begin(), first.begin() + 20));
    EXPECT_TRUE(pair.daemon->readFrames().empty());
    Bytes rest(first.begin() + 20, first.end());
    for (std::uint64_t id : {2, 3}) {
        const Bytes more = frame(id, 3).encoded();
        rest.insert(rest.end(), more.begin(), more.end());
    }
    pair.write(rest);
    const auto frames = pair.daemon->readFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], frame(1, 10));
    EXPECT_EQ(frames[2].requestId, 3u);

    // One call takes at most 64 KiB; the rest waits for the next call.
    const Bytes big = frame(4, 100'000).encoded();
    pair.write(big);
    EXPECT_TRUE(pair.daemon->readFrames().empty());
    EXPECT_EQ(pair.daemon->readFrames(), std::vector<PanelFrame>{frame(4, 100'000)});

    ::shutdown(pair.panel, SHUT_WR);
    EXPECT_EQ(thrown<QuillonDaemonError>([&] { pair.daemon->readFrames(); }).kind(),
              QuillonDaemonError::Case::connectionClosed);
}

TEST(UnixSocketConnection, FramesThatArriveWithThePeersCloseComeOutBeforeTheClose) {
    // A plain close, and a close with our frames unread on the peer's side (read as a reset).
    for (const bool unreadOnThePeer : {false, true}) {
        Pair pair;
        if (unreadOnThePeer) {
            pair.daemon->enqueue(frame(9, 4));
            pair.daemon->flush();
        }
        pair.write(frame(1, 4).encoded());
        ::close(std::exchange(pair.panel, -1));
        EXPECT_EQ(pair.daemon->readFrames(), std::vector<PanelFrame>{frame(1, 4)});
        const auto end = thrown<QuillonDaemonError>([&] { pair.daemon->readFrames(); });
        EXPECT_EQ(end.kind(), unreadOnThePeer ? QuillonDaemonError::Case::readFailed
                                              : QuillonDaemonError::Case::connectionClosed);
    }
}

TEST(UnixSocketConnection, QueuesWholeFramesWithinItsLimit) {
    Pair pair(1000);
    pair.daemon->enqueue(frame(1, 968));
    EXPECT_EQ(pair.daemon->unsentBytes(), 984);
    pair.daemon->enqueue(PanelFrame(PanelOpcode::ping, 2));
    EXPECT_EQ(pair.daemon->unsentBytes(), 1000);
    EXPECT_EQ(
        thrown<QuillonDaemonError>([&] { pair.daemon->enqueue(PanelFrame(PanelOpcode::ping, 3)); }).kind(),
        QuillonDaemonError::Case::queueLimitExceeded);
    pair.daemon->flush();
    EXPECT_FALSE(pair.daemon->hasPendingWrites());
    Bytes expected = frame(1, 968).encoded();
    const Bytes ping = PanelFrame(PanelOpcode::ping, 2).encoded();
    expected.insert(expected.end(), ping.begin(), ping.end());
    EXPECT_EQ(pair.readAll(), expected);

    Pair roomy(1 << 27);
    EXPECT_EQ(thrown<QuillonWireError>([&] {
                  roomy.daemon->enqueue(frame(4, PanelWire::maxPayloadLength + 1));
              }).kind(),
              QuillonWireError::Case::oversizedPayload);
}

TEST(UnixSocketConnection, TheQueueLimitBoundsTheMemoryHeldNotJustTheBytesToSend) {
    // Pongs for a peer that never reads, 16 bytes each on the wire.
    constexpr std::int64_t limit = 1 << 20;
    Pair pair(limit);
    const auto allocatedBefore = ::mallinfo2().uordblks;
    std::int64_t queued = 0;
    try {
        for (std::uint64_t id = 1;; ++id) {
            pair.daemon->enqueue(PanelFrame(PanelOpcode::pong, id));
            queued += PanelFrame::headerLength;
        }
    } catch (const QuillonDaemonError& e) {
        EXPECT_EQ(e.kind(), QuillonDaemonError::Case::queueLimitExceeded);
    }
    const auto allocated = static_cast<std::int64_t>(::mallinfo2().uordblks - allocatedBefore);
    EXPECT_LE(pair.daemon->heldBytes(), limit);
    EXPECT_LE(allocated, limit + limit / 10) << "the queue holds more than it counts";
    EXPECT_GE(queued, limit - limit / 10) << "the limit goes to frames, not bookkeeping";

    // A large body counts with its whole allocation.
    Pair roomy(1'000'000);
    auto spacious = [] {
        Bytes body;
        body.reserve(600'000);
        body.resize(300'000);
        return PanelFrame(PanelOpcode{0x10}, 1, std::move(body));
    };
    roomy.daemon->enqueue(spacious());
    EXPECT_GE(roomy.daemon->heldBytes(), 600'000);
    EXPECT_EQ(thrown<QuillonDaemonError>([&] { roomy.daemon->enqueue(spacious()); }).kind(),
              QuillonDaemonError::Case::queueLimitExceeded);
    std::size_t received = 0;
    while (roomy.daemon->hasPendingWrites()) {
        roomy.daemon->flush();
        received += roomy.readAll().size();
    }
    EXPECT_EQ(received, 300'016u);
    EXPECT_EQ(roomy.daemon->heldBytes(), 0) << "written chunks are let go";
}

TEST(UnixSocketConnection, AFlushAgainstAFullSocketResumesWhereItStopped) {
    Pair pair(1 << 24);
    const int sizes[] = {3'000'000, 10, 2'000'000};
    Bytes expected;
    for (std::uint64_t id = 0; id < 3; ++id) {
        pair.daemon->enqueue(frame(id + 1, sizes[id]));
        const Bytes e = frame(id + 1, sizes[id]).encoded();
        expected.insert(expected.end(), e.begin(), e.end());
    }
    pair.daemon->flush(); // the peer reads nothing yet: ends early without an error
    EXPECT_TRUE(pair.daemon->hasPendingWrites());
    Bytes received;
    while (received.size() < expected.size()) {
        const Bytes chunk = pair.readAll();
        received.insert(received.end(), chunk.begin(), chunk.end());
        pair.daemon->flush();
    }
    EXPECT_EQ(received, expected) << "frames arrive whole and in order";
}

TEST(UnixSocketConnection, IsUnusableAfterClose) {
    Pair pair;
    pair.daemon->enqueue(frame(1, 5));
    pair.daemon->close();
    pair.daemon->close();
    EXPECT_FALSE(pair.daemon->hasPendingWrites());
    const auto closed = QuillonDaemonError::plain(QuillonDaemonError::Case::connectionClosed);
    EXPECT_EQ(thrown<QuillonDaemonError>([&] { pair.daemon->readFrames(); }), closed);
    EXPECT_EQ(thrown<QuillonDaemonError>([&] { pair.daemon->enqueue(frame(2, 1)); }), closed);
    EXPECT_EQ(thrown<QuillonDaemonError>([&] { pair.daemon->flush(); }), closed);
}
