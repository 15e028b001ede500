#pragma once
#include "NorviQuillonKit/QuillonDaemon/UnixSocketConnection.h"
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"

#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quillon {

// One panel connection as the daemon's server sees it: the socket, the waits on it, and where it
// stands (handshake, refusal, frame in progress, budget). Touched only on the server's strand.
struct PanelServerConnection {
    // What one read gave: the frames completed, or why the connection ends.
    struct Input {
        std::vector<PanelFrame> frames;
        std::optional<std::string_view> invalidFrame; // the refusal's message for a bad header
        bool failed = false;                          // the peer closed, or reading failed
    };

    PanelServerConnection(std::uint64_t id, std::unique_ptr<UnixSocketConnection> socket,
                          const kadro::Strand& strand, kadro::Duration acceptedAt);
    ~PanelServerConnection() { releaseWait(); }
    PanelServerConnection(const PanelServerConnection&) = delete;
    PanelServerConnection& operator=(const PanelServerConnection&) = delete;

    // The socket stays the UnixSocketConnection's to close.
    void releaseWait();

    // Past its HELLO, open and not refused.
    bool isEstablished() const { return handshakeComplete && !isClosed && !lingersUntil; }
    // Open, not refused, its HELLO not yet complete.
    bool awaitsHello() const { return !handshakeComplete && !isClosed && !closeAfterFlush; }
    bool isLingering() const { return lingersUntil.has_value(); }
    // Refused or closing: nothing more of what it sends is handled.
    bool isEnding() const { return isClosed || closeAfterFlush; }

    enum class Deadline { none, hello, frame };
    // Its earliest deadline: the linger's end once refused, else its HELLO's and its frame's.
    std::optional<kadro::Duration> nextDeadline() const;
    // Which of its HELLO and frame deadlines has passed, the HELLO's first; for one not refused.
    Deadline deadlinePassed(kadro::Duration now) const;

    // Reads what has arrived, noting when its bytes came and when its incomplete frame started.
    Input read(kadro::Duration now);
    // Before its HELLO a connection gets no room for more than a HELLO.
    bool holdsMoreThanAHello() const;
    // Writes what the socket takes now; false when the peer takes no more (its queue is then dropped).
    bool write();

    const std::uint64_t id;
    const std::unique_ptr<UnixSocketConnection> socket;
    asio::posix::stream_descriptor wait; // the socket, only waited on
    asio::steady_timer wake;             // a parked reader waits on it until cancelled
    const kadro::Duration acceptedAt;
    std::optional<kadro::Duration> frameStartedAt; // the first bytes of an incomplete frame
    kadro::Duration inputAt;                       // the last bytes read
    bool awaitsBudget = false; // its frame's claim waits for room in the budget; not read meanwhile
    // Refused: until then, or the peer's close, what it still sends is read and dropped.
    std::optional<kadro::Duration> lingersUntil;
    bool helloArrived = false; // its HELLO is being decoded
    bool outputShut = false;
    bool handshakeComplete = false;
    PanelCapabilities negotiated;
    bool subscribedToState = false;
    bool closeAfterFlush = false; // nothing more is read or handled; dropped once its queue is written
    bool shutdownPending = false; // its shutdown request waits for the router; nothing more is read
    bool writesFailed = false;    // the peer takes no more; what it sent before is still read
    bool isClosed = false;
    bool readerParked = false;
    bool writerWaiting = false;

private:
    void noteFrameProgress(bool framesCompleted, kadro::Duration now);
};

using PanelServerConnectionPtr = std::shared_ptr<PanelServerConnection>;

} // namespace quillon
