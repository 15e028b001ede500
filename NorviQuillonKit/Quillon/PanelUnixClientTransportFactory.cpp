/*
 * Opens a Unix-domain socket, connects it within the time-out and hands back a transport that
 * knows its peer's user id. The transport is created before the connect is tried, so that it can
 * both own the descriptor and wait on it. System errors come out as connectFailed with an errno
 * value.
 */
#include "NorviQuillonKit/Quillon/PanelUnixClientTransportFactory.h"

#include "NorviQuillonKit/Quillon/PanelUnixClientTransport.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonWire/PanelPeerCredentials.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Async/WithTimeout.h"

#include <algorithm>
#include <asio/this_coro.hpp>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillon {

using Error = QuillonError;

namespace {
std::int32_t clampedMilliseconds(kadro::Duration timeout) {
    // duration_cast drops the fraction, so 400 microseconds count as 0 and are then raised to 1,
    // as zero and negative time-outs are.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, 1, INT32_MAX));
}

// Whether a connect in progress has completed without error; throws connectFailed otherwise.
void requireConnected(int fd) {
    int pending = 0;
    socklen_t length = sizeof(pending);
    // Success here only means the question was answered; the connect's own error arrives in
    // `pending`.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) != 0) throw Error::connectFailed(errno);
    if (pending != 0) throw Error::connectFailed(pending);
}
} // namespace

PanelUnixClientTransportFactory::PanelUnixClientTransportFactory(kadro::Duration connectTimeout,
                                                                 std::shared_ptr<kadro::Clock> clock)
    : connectTimeoutMilliseconds_(clampedMilliseconds(connectTimeout)), clock_(std::move(clock)) {}

asio::awaitable<std::shared_ptr<PanelClientTransport>>
PanelUnixClientTransportFactory::connect(const std::filesystem::path& socket) {
    const std::string path = socket.string();
    if (path.size() > maximumPathLength) throw Error::connectFailed(ENAMETOOLONG);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw Error::connectFailed(errno);
    // From here the transport owns the descriptor: every failure below closes it.
    const kadro::Executor executor = co_await asio::this_coro::executor;
    // The peer is not known yet; its real id replaces uid_t(-1) before the transport is returned.
    auto transport = std::make_shared<PanelUnixClientTransport>(executor, fd, uid_t(-1));

    // Zeroed, so a path of up to 107 bytes, copied without its terminator, is still followed by a
    // NUL.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (result != 0 && errno == EINTR);
    if (result != 0 && errno != EINPROGRESS) throw Error::connectFailed(errno);
    if (result != 0) {
        // EINPROGRESS leaves the connect running. The socket turns writable when it ends, failed
        // or not, so requireConnected must follow the wait.
        auto writable = transport->waitUntil(PanelClientTransport::Readiness::writable);
        auto bounded = kadro::withTimeout(*clock_, std::chrono::milliseconds(connectTimeoutMilliseconds_),
                                          std::move(writable));
        const bool inTime = co_await std::move(bounded);
        if (!inTime) throw Error::connectFailed(ETIMEDOUT);
        requireConnected(fd);
    }
    // Turns the wire layer's error into connectFailed, keeping its system error number.
    try {
        transport->setPeerUserIdentifier(PanelPeerCredentials::of(fd).userIdentifier);
    } catch (const QuillonWireError& error) {
        throw Error::connectFailed(error.systemError());
    }
    co_return transport;
}

} // namespace quillon
