#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"

#include <asio/awaitable.hpp>
#include <cstddef>
#include <cstdint>
#include <span>
#include <sys/types.h>

namespace quillon {

// One connected byte stream to the daemon. Reads and writes never wait: they take what is ready
// now. Waiting for the stream to become ready goes through the caller's event loop.
class PanelClientTransport {
public:
    enum class Readiness { readable, writable };

    virtual ~PanelClientTransport() = default;

    // The user id of the process at the other end, taken once when the connection was made.
    virtual uid_t peerUserIdentifier() const = 0;

    // Hands as many bytes as the stream takes now; returns how many (0 when it would block).
    // Throws QuillonError.
    virtual std::size_t write(std::span<const std::uint8_t> bytes) = 0;

    // The bytes ready now (at most 64 KiB), possibly none. Bytes that came with the peer's close
    // are returned first; the next read then fails with connectionClosed.
    // Throws QuillonError.
    virtual Bytes read() = 0;

    // Closes the stream; idempotent. Later reads and writes fail with connectionClosed.
    virtual void close() = 0;

    // Suspends until the stream is ready for `readiness`, has failed, or the peer has closed. Ends
    // early, without an error, when the calling coroutine is cancelled or the transport is closed.
    // Call it from the executor the transport was connected on.
    virtual asio::awaitable<void> waitUntil(Readiness readiness) = 0;
};

} // namespace quillon
