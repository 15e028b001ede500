/*
 * Carries frames over a socket as coroutines: reads feed the reassembler until it yields at least
 * one frame, and writes send a frame's encoded bytes. The close is remembered in peerClosed_, so
 * later reads end at once.
 */
#include "NorviQuillonKit/QuillonWire/PanelFrameChannel.h"

#include <asio/buffer.hpp>
#include <asio/error.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <span>
#include <system_error>

namespace quillon {

namespace {
constexpr std::size_t readChunk = 64 * 1024;
}

PanelFrameChannel::PanelFrameChannel(Socket socket, PanelFrameReassembler reassembler)
    : socket_(std::move(socket)), reassembler_(std::move(reassembler)), readBuffer_(readChunk) {}

asio::awaitable<std::optional<std::vector<PanelFrame>>> PanelFrameChannel::readFrames() {
    while (!peerClosed_) {
        // The error comes back as a value, not an exception, so the byte count beside it can still
        // be used.
        auto [error, count] = co_await socket_.async_read_some(
            asio::buffer(readBuffer_), asio::experimental::as_tuple(asio::use_awaitable));
        // Whatever arrived is handled first, even when the same read reports the close.
        auto frames = reassembler_.append(std::span(readBuffer_.data(), count));
        if (error == asio::error::eof || error == asio::error::connection_reset)
            peerClosed_ = true;
        else if (error)
            throw std::system_error(error);
        if (!frames.empty()) co_return frames;
    }
    co_return std::nullopt;
}

asio::awaitable<void> PanelFrameChannel::write(const PanelFrame& frame) {
    // Kept in the coroutine for as long as the write needs it. Writes must not overlap, since one
    // may take several steps.
    const Bytes bytes = frame.encoded();
    co_await asio::async_write(socket_, asio::buffer(bytes), asio::use_awaitable);
}

} // namespace quillon
