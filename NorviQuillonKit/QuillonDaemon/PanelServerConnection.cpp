/*
 * Handles the socket input, output and timing of one connection. read() collects frames, turns
 * exceptions into an Input and stamps the times from which nextDeadline() and deadlinePassed()
 * work out when to wake and what has expired. Nothing here refuses or closes the connection; that
 * is left to the caller, which acts on the returned values.
 */
#include "NorviQuillonKit/QuillonDaemon/PanelServerConnection.h"

#include "NorviQuillonKit/QuillonDaemon/PanelDaemonConfiguration.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <algorithm>

namespace quillon {

// The handle is taken through `this->socket` because the parameter of the same name has been moved
// from by then. This needs `socket` to stay declared before `wait`.
PanelServerConnection::PanelServerConnection(std::uint64_t id, std::unique_ptr<UnixSocketConnection> socket,
                                             const kadro::Strand& strand, kadro::Duration acceptedAt)
    : id(id), socket(std::move(socket)), wait(strand, this->socket->nativeHandle()), wake(strand),
      acceptedAt(acceptedAt), inputAt(acceptedAt) {}

void PanelServerConnection::releaseWait() {
    // Without the release, the descriptor's destructor would close a handle that the
    // UnixSocketConnection still owns.
    if (wait.is_open()) wait.release();
}

std::optional<kadro::Duration> PanelServerConnection::nextDeadline() const {
    // A connection that is closing without a linger has no deadline at all.
    if (closeAfterFlush) return lingersUntil;
    std::optional<kadro::Duration> earliest;
    if (!handshakeComplete) earliest = acceptedAt + PanelDaemonConfiguration::helloDeadline;
    if (frameStartedAt) {
        const kadro::Duration frameDue = *frameStartedAt + PanelDaemonConfiguration::frameDeadline;
        earliest = earliest ? std::min(*earliest, frameDue) : frameDue;
    }
    return earliest;
}

PanelServerConnection::Deadline PanelServerConnection::deadlinePassed(kadro::Duration now) const {
    if (!handshakeComplete && now >= acceptedAt + PanelDaemonConfiguration::helloDeadline)
        return Deadline::hello;
    if (frameStartedAt && now >= *frameStartedAt + PanelDaemonConfiguration::frameDeadline)
        return Deadline::frame;
    return Deadline::none;
}

PanelServerConnection::Input PanelServerConnection::read(kadro::Duration now) {
    Input input;
    const std::uint64_t receivedBefore = socket->receivedByteCount();
    try {
        input.frames = socket->readFrames();
    } catch (const QuillonWireError& e) {
        input.invalidFrame = e.kind() == QuillonWireError::Case::oversizedPayload
                                 ? "The frame's declared length is above the 32 MiB limit."
                                 : "The frame header is not valid.";
        return input;
    } catch (const std::exception&) {
        input.failed = true;
        return input;
    }
    // A read that brought no bytes must not make the connection look recently active.
    if (socket->receivedByteCount() != receivedBefore) inputAt = now;
    noteFrameProgress(!input.frames.empty(), now);
    return input;
}

void PanelServerConnection::noteFrameProgress(bool framesCompleted, kadro::Duration now) {
    // Bytes left after a completed frame belong to a new one, so its time starts afresh. With none
    // completed the first stamp stays, so a frame sent in small pieces cannot put off its
    // deadline.
    if (socket->partialFrameBytes() == 0)
        frameStartedAt.reset();
    else if (framesCompleted || !frameStartedAt)
        frameStartedAt = now;
}

bool PanelServerConnection::holdsMoreThanAHello() const {
    return !handshakeComplete && socket->partialFrameBytes() >
                                     PanelFrame::headerLength + PanelDaemonConfiguration::maximumHelloLength;
}

bool PanelServerConnection::write() {
    try {
        socket->flush();
        return true;
    } catch (const std::exception&) {
        writesFailed = true;
        socket->discardOutbound();
        return false;
    }
}

} // namespace quillon
