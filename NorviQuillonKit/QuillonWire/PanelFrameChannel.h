#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrameReassembler.h"

#include <asio/awaitable.hpp>
#include <asio/local/stream_protocol.hpp>
#include <optional>
#include <vector>

namespace quillon {

// Frames over one connected Unix-domain stream socket, for both ends. Bytes that arrive together
// with the peer's close are cut into frames and handed out before the close is reported.
class PanelFrameChannel {
public:
    using Socket = asio::local::stream_protocol::socket;

    explicit PanelFrameChannel(Socket socket, PanelFrameReassembler reassembler = PanelFrameReassembler());

    // The frames completed by the next read (never an empty list), or none once the peer has
    // closed and every complete frame has been handed out. Throws QuillonWireError for a bad header
    // and std::system_error for a failed read.
    asio::awaitable<std::optional<std::vector<PanelFrame>>> readFrames();

    // Writes one whole frame. Throws QuillonWireError or std::system_error.
    asio::awaitable<void> write(const PanelFrame& frame);

    Socket& socket() { return socket_; }

private:
    Socket socket_;
    PanelFrameReassembler reassembler_;
    std::vector<std::uint8_t> readBuffer_;
    bool peerClosed_ = false;
};

} // namespace quillon
