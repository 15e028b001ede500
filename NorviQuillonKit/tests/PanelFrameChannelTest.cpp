/*
 * Runs the frame channel over connected pairs of local sockets and checks what a reading coroutine
 * receives: whole frames in order, then either a close or an exception. The coroutines run on the
 * test's own thread inside the io_context, and the test looks at the collected results once the
 * run returns. They hold the channel and the reader by reference, so both must outlive the run.
 */
#include "NorviQuillonKit/QuillonWire/PanelFrameChannel.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/local/connect_pair.hpp>
#include <asio/write.hpp>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

using Socket = asio::local::stream_protocol::socket;

// Reads until the channel reports the close, collecting frames and the way it ended.
struct Reader {
    std::vector<PanelFrame> frames;
    // One entry for each successful readFrames call, which shows how the stream was split.
    std::vector<std::size_t> batches;
    bool closed = false;
    std::exception_ptr error;
};

asio::awaitable<void> readAll(PanelFrameChannel& channel, Reader& out) {
    try {
        // An empty optional means the peer closed; it ends the loop without an error.
        while (auto frames = co_await channel.readFrames()) {
            out.batches.push_back(frames->size());
            out.frames.insert(out.frames.end(), frames->begin(), frames->end());
        }
        out.closed = true;
    } catch (...) {
        // The coroutine is spawned detached, which discards an escaping exception, so it has to be
        // stored here for the test to see.
        out.error = std::current_exception();
    }
}

Bytes concatenated(const std::vector<PanelFrame>& frames) {
    Bytes out;
    for (const auto& f : frames) {
        auto b = f.encoded();
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// Writes `frames` in order, then closes; `channel` outlives the writing.
asio::awaitable<void> writeAllThenClose(PanelFrameChannel& channel, std::vector<PanelFrame> frames) {
    for (const auto& f : frames)
        co_await channel.write(f);
    // The close is what ends the other side's read loop and so lets the context run out of work.
    channel.socket().close();
}

} // namespace

TEST(PanelFrameChannel, FramesSentJustBeforeTheCloseAreDelivered) {
    asio::io_context context;
    Socket ours(context), theirs(context);
    asio::local::connect_pair(ours, theirs);
    const std::vector<PanelFrame> sent{PanelCodec::frame(PanelOpcode::helloAck, 0, PanelProgress{1, 2, {}}),
                                       PanelFrame(PanelOpcode::result, 5, Bytes{1, 2, 3})};
    Bytes wire = concatenated(sent);
    auto partial = PanelFrame(PanelOpcode::result, 6, Bytes(40, 9)).encoded();
    // The 20 bytes are the 16 of the header and 4 of the 40 payload bytes. Such a remainder is
    // dropped at the close and isn't reported as an error.
    wire.insert(wire.end(), partial.begin(), partial.begin() + 20); // cut short by the close
    asio::write(theirs, asio::buffer(wire));
    theirs.close();

    PanelFrameChannel channel(std::move(ours));
    Reader reader;
    asio::co_spawn(context, readAll(channel, reader), asio::detached);
    context.run();
    EXPECT_FALSE(reader.error);
    EXPECT_TRUE(reader.closed);
    EXPECT_EQ(reader.frames, sent);
}

TEST(PanelFrameChannel, WritesAndReadsBothWays) {
    asio::io_context context;
    Socket a(context), b(context);
    asio::local::connect_pair(a, b);
    PanelFrameChannel left(std::move(a)), right(std::move(b));
    const std::vector<PanelFrame> sent{PanelFrame(PanelOpcode::ping, 1),
                                       PanelFrame(PanelOpcode(0x40), 2, Bytes(200000, 7))};
    Reader reader;
    asio::co_spawn(context, readAll(right, reader), asio::detached);
    asio::co_spawn(context, writeAllThenClose(left, sent), asio::detached);
    // Both coroutines share this one thread, so a write that finds the socket full has to suspend
    // for the reader to make room.
    context.run();
    EXPECT_TRUE(reader.closed);
    EXPECT_EQ(reader.frames, sent);
    EXPECT_GE(reader.batches.size(), 2u); // the large frame spans several reads
}

TEST(PanelFrameChannel, BadHeaderEndsTheChannel) {
    asio::io_context context;
    Socket ours(context), theirs(context);
    asio::local::connect_pair(ours, theirs);
    Bytes wire = PanelFrame(PanelOpcode::pong, 1).encoded();
    // Byte 6 is the low byte of the version, after four bytes of length, one of opcode and one of
    // flags.
    wire[6] = 2; // version 2
    asio::write(theirs, asio::buffer(wire));
    PanelFrameChannel channel(std::move(ours));
    Reader reader;
    asio::co_spawn(context, readAll(channel, reader), asio::detached);
    // The peer stays open, so no close would end the read. The time limit makes a missed error
    // fail the test instead of hanging it.
    context.run_for(std::chrono::seconds(5));
    // This must stop the test when empty, because rethrowing a null exception pointer is
    // undefined.
    ASSERT_TRUE(reader.error);
    EXPECT_THROW(std::rethrow_exception(reader.error), QuillonWireError);
}
