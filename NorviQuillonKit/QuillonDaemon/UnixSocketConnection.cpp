#include "NorviQuillonKit/QuillonDaemon/UnixSocketConnection.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <malloc.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillon {

namespace {
QuillonDaemonError connectionClosedError() {
    return QuillonDaemonError::plain(QuillonDaemonError::Case::connectionClosed);
}

// How reading ended: 0 is the peer's close, anything else an errno.
QuillonDaemonError readEndError(int error) {
    return error == 0 ? connectionClosedError()
                      : QuillonDaemonError::system(QuillonDaemonError::Case::readFailed, error);
}
} // namespace

UnixSocketConnection::UnixSocketConnection(int fd, PanelPeerCredentials peer, std::int64_t maximumQueuedBytes)
    : fd_(fd), receiveBuffer_(readBudget), maximumQueuedBytes_(maximumQueuedBytes), peer_(peer) {}

UnixSocketConnection::~UnixSocketConnection() {
    close();
}

std::vector<PanelFrame> UnixSocketConnection::readFrames() {
    std::lock_guard guard(stateLock_);
    if (closed_) throw connectionClosedError();
    if (readEnd_) throw readEndError(*readEnd_);
    std::vector<PanelFrame> frames;
    std::size_t budget = readBudget;
    unreadInput_ = true; // until the socket runs dry
    while (budget > 0) {
        const ssize_t n = ::recv(fd_, receiveBuffer_.data(), std::min(budget, receiveBuffer_.size()), 0);
        if (n > 0) {
            receivedBytes_ += static_cast<std::uint64_t>(n);
            auto more = reassembler_.append(std::span(receiveBuffer_.data(), static_cast<std::size_t>(n)));
            std::move(more.begin(), more.end(), std::back_inserter(frames));
            budget -= static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            unreadInput_ = false;
            break;
        } else if (n == 0 || errno != EINTR) {
            // The peer's close (or a reset) is reported once the frames that came before it are out.
            readEnd_ = n == 0 ? 0 : errno;
            if (frames.empty()) throw readEndError(*readEnd_);
            break;
        }
    }
    return frames;
}

bool UnixSocketConnection::discardInput() {
    std::lock_guard guard(stateLock_);
    if (closed_ || readEnd_) return false;
    for (std::size_t budget = readBudget; budget > 0;) {
        const ssize_t n = ::recv(fd_, receiveBuffer_.data(), std::min(budget, receiveBuffer_.size()), 0);
        if (n > 0) {
            budget -= static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else if (n == 0 || errno != EINTR) {
            readEnd_ = n == 0 ? 0 : errno;
            return false;
        }
    }
    return true;
}

bool UnixSocketConnection::hasReceivedAnything() const {
    std::lock_guard guard(stateLock_);
    if (closed_ || unreadInput_ || readEnd_ || reassembler_.bufferedByteCount() > 0) return true;
    return socketReadable();
}

bool UnixSocketConnection::hasInputWaiting() const {
    std::lock_guard guard(stateLock_);
    if (closed_) return false;
    return unreadInput_ || readEnd_ || socketReadable();
}

bool UnixSocketConnection::socketReadable() const {
    pollfd waiting{fd_, POLLIN, 0};
    return ::poll(&waiting, 1, 0) != 0;
}

void UnixSocketConnection::shutdownOutput() {
    std::lock_guard guard(stateLock_);
    if (!closed_) ::shutdown(fd_, SHUT_WR);
}

std::array<std::uint8_t, PanelFrame::headerLength>
UnixSocketConnection::encodedHeader(const PanelFrame& frame) {
    const std::size_t length = frame.payload.size();
    if (length > PanelWire::maxPayloadLength)
        throw QuillonWireError::oversizedPayload(static_cast<std::uint32_t>(
            std::min<std::size_t>(length, std::numeric_limits<std::uint32_t>::max())));
    // A stand-in of the same shape with a one-byte payload goes through the full encoder, which
    // checks the flags and lays out the header; only its length field is replaced.
    PanelFrame shape(frame.opcode, frame.requestId, Bytes(length == 0 ? 0 : 1), frame.flags);
    const Bytes encoded = shape.encoded();
    std::array<std::uint8_t, PanelFrame::headerLength> header{};
    std::copy_n(encoded.begin(), header.size(), header.begin());
    for (std::size_t i = 0; i < 4; ++i)
        header[i] = static_cast<std::uint8_t>(length >> (8 * i));
    return header;
}

bool UnixSocketConnection::hasUnreadInput() const {
    std::lock_guard guard(stateLock_);
    return unreadInput_ || readEnd_.has_value();
}

std::size_t UnixSocketConnection::partialFrameBytes() const {
    std::lock_guard guard(stateLock_);
    return reassembler_.bufferedByteCount();
}

std::optional<std::size_t> UnixSocketConnection::pendingFrameLength() const {
    std::lock_guard guard(stateLock_);
    return reassembler_.pendingFrameLength();
}

std::uint64_t UnixSocketConnection::receivedByteCount() const {
    std::lock_guard guard(stateLock_);
    return receivedBytes_;
}

void UnixSocketConnection::enqueue(PanelFrame frame) {
    const auto header = encodedHeader(frame);
    const std::size_t body = frame.payload.size();
    std::lock_guard guard(stateLock_);
    if (closed_) throw connectionClosedError();
    const bool sharesBuffer = body <= sharedBufferBody;
    const auto ownHeld = sharesBuffer ? 0 : static_cast<std::int64_t>(frame.payload.capacity());
    // The body's own allocation is counted before the header's place is looked for.
    heldBytes_ += ownHeld;
    Bytes* buffer = sharedBufferFor(header.size() + (sharesBuffer ? body : 0));
    if (!buffer) {
        heldBytes_ -= ownHeld;
        throw QuillonDaemonError::plain(QuillonDaemonError::Case::queueLimitExceeded);
    }
    appendShared(*buffer, header);
    if (sharesBuffer)
        appendShared(*buffer, frame.payload);
    else
        outbound_.push_back({std::move(frame.payload), false});
    unsentBytes_ += static_cast<std::int64_t>(header.size() + body);
}

Bytes* UnixSocketConnection::sharedBufferFor(std::size_t extra) {
    const bool appendable = !outbound_.empty() && outbound_.back().shared &&
                            outbound_.back().bytes.size() + extra <= sharedBufferSize;
    const std::size_t used = appendable ? outbound_.back().bytes.size() : 0;
    const std::size_t capacity = appendable ? outbound_.back().bytes.capacity() : 0;
    const std::size_t needed = used + extra;
    auto fits = [&](std::size_t newCapacity) {
        return heldBytes_ - static_cast<std::int64_t>(capacity) + static_cast<std::int64_t>(newCapacity) <=
               maximumQueuedBytes_;
    };
    std::size_t newCapacity = capacity;
    if (needed > capacity) {
        // Doubling keeps copies rare; near the limit the buffer grows to exactly what it needs.
        newCapacity = std::max(needed, std::min(2 * capacity, sharedBufferSize));
        if (!fits(newCapacity)) newCapacity = needed;
    }
    if (!fits(newCapacity)) return nullptr;
    if (!appendable) outbound_.push_back({Bytes(), true});
    Bytes& buffer = outbound_.back().bytes;
    buffer.reserve(newCapacity);
    heldBytes_ += static_cast<std::int64_t>(newCapacity) - static_cast<std::int64_t>(capacity);
    return &buffer;
}

void UnixSocketConnection::appendShared(Bytes& buffer, std::span<const std::uint8_t> bytes) {
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

void UnixSocketConnection::flush() {
    std::lock_guard guard(stateLock_);
    if (closed_) throw connectionClosedError();
    while (!outbound_.empty()) {
        const Bytes& head = outbound_.front().bytes;
        const ssize_t n = ::send(fd_, head.data() + headOffset_, head.size() - headOffset_, MSG_NOSIGNAL);
        if (n > 0) {
            headOffset_ += static_cast<std::size_t>(n);
            unsentBytes_ -= n;
            if (headOffset_ == head.size()) {
                heldBytes_ -= static_cast<std::int64_t>(head.capacity());
                outbound_.pop_front();
                headOffset_ = 0;
            }
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            throw QuillonDaemonError::system(QuillonDaemonError::Case::writeFailed, errno);
        }
    }
}

void UnixSocketConnection::discardOutbound() {
    std::lock_guard guard(stateLock_);
    clearOutbound();
}

void UnixSocketConnection::clearOutbound() {
    outbound_.clear();
    headOffset_ = 0;
    unsentBytes_ = 0;
    heldBytes_ = 0;
}

bool UnixSocketConnection::hasPendingWrites() const {
    return unsentBytes() > 0;
}

std::int64_t UnixSocketConnection::unsentBytes() const {
    std::lock_guard guard(stateLock_);
    return unsentBytes_;
}

std::int64_t UnixSocketConnection::heldBytes() const {
    std::lock_guard guard(stateLock_);
    return heldBytes_;
}

int UnixSocketConnection::nativeHandle() const {
    std::lock_guard guard(stateLock_);
    return fd_;
}

void UnixSocketConnection::close() {
    std::lock_guard guard(stateLock_);
    if (closed_) return;
    closed_ = true;
    ::close(fd_);
    fd_ = -1;
    const auto held = static_cast<std::size_t>(heldBytes_) + reassembler_.discard();
    clearOutbound();
    receiveBuffer_ = {};
    // Freed blocks this large stay with the process unless handed back; a peer that made the daemon
    // hold them (a stalled frame, a queue it never read) leaves nothing resident behind.
    if (held >= trimmedAfterClose) ::malloc_trim(0);
}

} // namespace quillon
