#include "NorviQuillonKit/Quillon/PanelUnixClientTransport.h"

#include <algorithm>
#include <asio/experimental/as_tuple.hpp>
#include <asio/use_awaitable.hpp>
#include <cerrno>
#include <sys/socket.h>

namespace quillon {

using Error = QuillonError;

PanelUnixClientTransport::PanelUnixClientTransport(kadro::Executor executor, int descriptor,
                                                   uid_t peerUserIdentifier)
    : peerUserIdentifier_(peerUserIdentifier), descriptor_(std::move(executor), descriptor),
      buffer_(readBudget, 0) {}

PanelUnixClientTransport::~PanelUnixClientTransport() {
    close();
}

int PanelUnixClientTransport::descriptor() const {
    std::lock_guard guard(lock_);
    return closed_ ? -1 : descriptor_.native_handle();
}

std::size_t PanelUnixClientTransport::write(std::span<const std::uint8_t> bytes) {
    std::lock_guard guard(lock_);
    if (closed_ || !descriptor_.is_open()) throw Error::connectionClosed();
    if (bytes.empty()) return 0;
    while (true) {
        const ssize_t sent =
            ::send(descriptor_.native_handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) return static_cast<std::size_t>(sent);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        if (errno == EPIPE || errno == ECONNRESET) throw Error::connectionClosed();
        throw Error::writeFailed(errno);
    }
}

// Bytes that came before the peer's close or a failure are handed out first; the close or failure
// is reported by the next read, so a reply sent just before the peer went is never lost.
Bytes PanelUnixClientTransport::read() {
    std::lock_guard guard(lock_);
    if (closed_ || !descriptor_.is_open()) throw Error::connectionClosed();
    if (deferredFailure_) throw *deferredFailure_;
    Bytes gathered;
    std::size_t budget = readBudget;
    while (budget > 0) {
        const ssize_t received = ::recv(descriptor_.native_handle(), buffer_.data(),
                                        std::min(budget, buffer_.size()), MSG_DONTWAIT);
        if (received > 0) {
            gathered.insert(gathered.end(), buffer_.begin(), buffer_.begin() + received);
            budget -= static_cast<std::size_t>(received);
            continue;
        }
        if (received < 0 && errno == EINTR) continue;
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        Error failure = received == 0 ? Error::connectionClosed() : Error::readFailed(errno);
        if (gathered.empty()) throw failure;
        deferredFailure_ = failure;
        break;
    }
    return gathered;
}

void PanelUnixClientTransport::close() {
    std::lock_guard guard(lock_);
    if (closed_) return;
    closed_ = true;
    closeDescriptor();
    buffer_.clear();
    buffer_.shrink_to_fit();
}

void PanelUnixClientTransport::closeDescriptor() {
    // Closing through Asio aborts a wait in progress; the descriptor is closed exactly once.
    asio::error_code ignored;
    descriptor_.close(ignored);
}

asio::awaitable<void> PanelUnixClientTransport::waitUntil(Readiness readiness) {
    {
        std::lock_guard guard(lock_);
        if (closed_ || !descriptor_.is_open()) co_return;
        if (readiness == Readiness::readable && deferredFailure_) co_return;
    }
    const auto kind = readiness == Readiness::readable ? asio::posix::descriptor_base::wait_read
                                                       : asio::posix::descriptor_base::wait_write;
    // Readiness, an error or the abort of a close or cancellation all end the wait alike.
    co_await descriptor_.async_wait(kind, asio::experimental::as_tuple(asio::use_awaitable));
}

} // namespace quillon
