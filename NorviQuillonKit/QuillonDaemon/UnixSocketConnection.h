#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrameReassembler.h"
#include "NorviQuillonKit/QuillonWire/PanelPeerCredentials.h"

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace quillon {

// One accepted panel connection on a non-blocking socket. Reads with a fixed byte budget through the
// frame reassembler; writes through a bounded outbound queue that takes whole frames only and that
// `flush` alone writes, in order, so frames never interleave. Nothing here waits for the peer.
// The queue's limit counts the memory it holds: headers and small bodies share buffers, and a
// large body counts with its whole allocation.
class UnixSocketConnection {
public:
    static constexpr std::size_t readBudget = 64 * 1024;
    // Bodies up to this size are copied into a shared buffer instead of queued on their own.
    static constexpr std::size_t sharedBufferBody = 4 * 1024;
    static constexpr std::size_t sharedBufferSize = 64 * 1024;
    // A connection that held this much at its close gives the freed memory back to the system.
    static constexpr std::size_t trimmedAfterClose = 1 << 20;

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
    // Whether the last `readFrames` stopped before the socket ran dry (its budget ran out, or the
    // stream ended), so the next call has something to do without waiting.
    bool hasUnreadInput() const;
    // Bytes received of a frame not yet complete.
    std::size_t partialFrameBytes() const;
    // The whole length of that frame, header included, once its header has arrived.
    std::optional<std::size_t> pendingFrameLength() const;
    // Every byte read so far.
    std::uint64_t receivedByteCount() const;
    // Whether bytes (or the stream's end) wait in the socket, not yet read.
    bool hasInputWaiting() const;
    // Reads what has arrived, up to `readBudget`, and drops it; false once the peer ended the
    // stream or reading failed.
    bool discardInput();
    // Whether the peer has sent any byte, read or waiting to be read (or ended the stream).
    bool hasReceivedAnything() const;
    // Ends the stream towards the peer, which reads what was written and then its end; reading goes on.
    void shutdownOutput();

    // Queues the whole frame or nothing; its payload is moved, not copied. Throws QuillonWireError
    // for a frame that cannot be encoded, QuillonDaemonError queueLimitExceeded or connectionClosed.
    void enqueue(PanelFrame frame);

    // Writes as much of the queue as the socket takes now. Throws QuillonDaemonError.
    void flush();

    // Forgets the frames not yet written, for a peer that takes no more.
    void discardOutbound();

    bool hasPendingWrites() const;
    std::int64_t unsentBytes() const;
    // Memory the outbound queue holds, which its limit bounds.
    std::int64_t heldBytes() const;
    void close();

    // The socket, for waiting on it; -1 once closed.
    int nativeHandle() const;

    // The frame's 16 header bytes, built without touching its payload. Throws QuillonWireError.
    static std::array<std::uint8_t, PanelFrame::headerLength> encodedHeader(const PanelFrame& frame);

private:
    struct Chunk {
        Bytes bytes;
        bool shared = false; // takes more headers and small bodies at its end
    };
    // Room for `extra` more bytes at the end of the queue's shared buffer, within the limit.
    Bytes* sharedBufferFor(std::size_t extra);
    void appendShared(Bytes& buffer, std::span<const std::uint8_t> bytes);
    void clearOutbound(); // under the lock
    bool socketReadable() const; // under the lock

    mutable std::mutex stateLock_;
    int fd_;
    PanelFrameReassembler reassembler_;
    std::deque<Chunk> outbound_; // no chunk is empty; the front one is written from `headOffset_`
    std::size_t headOffset_ = 0;
    std::int64_t unsentBytes_ = 0;
    std::int64_t heldBytes_ = 0; // the chunks' allocations
    std::uint64_t receivedBytes_ = 0;
    bool unreadInput_ = false;
    bool closed_ = false;
    std::optional<int> readEnd_; // how reading ended (0: the peer's close, else errno), once frames are out
    std::vector<std::uint8_t> receiveBuffer_;
    const std::int64_t maximumQueuedBytes_;
    const PanelPeerCredentials peer_;
};

} // namespace quillon
