#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrameReassembler.h"
#include "NorviQuillonKit/QuillonWire/PanelPeerCredentials.h"

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace quillon {

// One accepted panel connection on a non-blocking socket. Reads with a fixed byte budget through the
// frame reassembler; writes through a bounded outbound queue that takes whole frames only and that
// `flush` alone writes, in order, so frames never interleave. Nothing here waits for the peer.
class UnixSocketConnection {
public:
    static constexpr std::size_t readBudget = 64 * 1024;

    // Takes ownership of `fd`, a connected socket already non-blocking and close-on-exec.
    UnixSocketConnection(int fd, PanelPeerCredentials peer, std::int64_t maximumQueuedBytes);
    ~UnixSocketConnection();
    UnixSocketConnection(const UnixSocketConnection&) = delete;
    UnixSocketConnection& operator=(const UnixSocketConnection&) = delete;

    const PanelPeerCredentials& peer() const { return peer_; }

    // Every frame completed by the bytes available now (at most `readBudget` of them), in arrival
    // order. Throws QuillonDaemonError (connectionClosed when the peer ended the stream, readFailed)
    // or QuillonWireError.
    std::vector<PanelFrame> readFrames();

    // Queues the whole frame or nothing; its payload is moved, not copied. Throws QuillonWireError
    // for a frame that cannot be encoded, QuillonDaemonError queueLimitExceeded or connectionClosed.
    void enqueue(PanelFrame frame);

    // Writes as much of the queue as the socket takes now. Throws QuillonDaemonError.
    void flush();

    bool hasPendingWrites() const;
    std::int64_t unsentBytes() const;
    void close();

    // The frame's 16 header bytes, built without touching its payload. Throws QuillonWireError.
    static std::array<std::uint8_t, PanelFrame::headerLength> encodedHeader(const PanelFrame& frame);

private:
    mutable std::mutex stateLock_;
    int fd_;
    PanelFrameReassembler reassembler_;
    std::deque<Bytes> outbound_; // no chunk is empty; the front one is written from `headOffset_`
    std::size_t headOffset_ = 0;
    std::int64_t unsentBytes_ = 0;
    bool closed_ = false;
    std::optional<int> readEnd_; // how reading ended (0: the peer's close, else errno), once frames are out
    std::vector<std::uint8_t> receiveBuffer_;
    const std::int64_t maximumQueuedBytes_;
    const PanelPeerCredentials peer_;
};

} // namespace quillon
