#pragma once
#include "NorviQuillonKit/Quillon/PanelClientTransport.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"

#include "KadroShared/Core/Async/Executor.h"

#include <asio/posix/stream_descriptor.hpp>
#include <mutex>
#include <optional>
#include <vector>

namespace quillon {

// A connected, non-blocking Unix-domain stream socket. Owns its descriptor: closing (or releasing
// the last reference) closes it once. Reads, writes and close run under one lock.
class PanelUnixClientTransport final : public PanelClientTransport {
public:
    static constexpr std::size_t readBudget = 64 * 1024;

    // Takes `descriptor`, a connected socket already non-blocking and close-on-exec; waits run on
    // `executor`.
    PanelUnixClientTransport(kadro::Executor executor, int descriptor, uid_t peerUserIdentifier);
    ~PanelUnixClientTransport() override;
    PanelUnixClientTransport(const PanelUnixClientTransport&) = delete;
    PanelUnixClientTransport& operator=(const PanelUnixClientTransport&) = delete;

    uid_t peerUserIdentifier() const override { return peerUserIdentifier_; }
    std::size_t write(std::span<const std::uint8_t> bytes) override;
    Bytes read() override;
    void close() override;
    asio::awaitable<void> waitUntil(Readiness readiness) override;

    // Sets the peer's user id after the fact; for a transport still being connected.
    void setPeerUserIdentifier(uid_t user) { peerUserIdentifier_ = user; }
    int descriptor() const;

private:
    void closeDescriptor();

    uid_t peerUserIdentifier_;
    mutable std::mutex lock_;
    mutable asio::posix::stream_descriptor descriptor_;
    std::vector<std::uint8_t> buffer_;
    bool closed_ = false;
    // Reported by the read after the one that handed out the bytes that came before it.
    std::optional<QuillonError> deferredFailure_;
};

} // namespace quillon
