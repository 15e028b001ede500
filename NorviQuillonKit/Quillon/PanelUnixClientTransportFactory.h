#pragma once
#include "NorviQuillonKit/Quillon/PanelClientTransportFactory.h"

#include "KadroShared/Core/Async/Clock.h"

#include <cstdint>
#include <memory>

namespace quillon {

// Connects non-blocking, close-on-exec Unix-domain stream sockets and reads the peer's user id
// (SO_PEERCRED). A connect still in progress is waited for at most the connect time-out.
class PanelUnixClientTransportFactory final : public PanelClientTransportFactory {
public:
    // Longest socket path that fits a socket address with its terminating NUL.
    static constexpr std::size_t maximumPathLength = 107;

    // The time-out in whole milliseconds, clamped to 1 ... INT32_MAX. Waits sleep on `clock`.
    PanelUnixClientTransportFactory(kadro::Duration connectTimeout, std::shared_ptr<kadro::Clock> clock);

    std::int32_t connectTimeoutMilliseconds() const { return connectTimeoutMilliseconds_; }

    asio::awaitable<std::shared_ptr<PanelClientTransport>>
    connect(const std::filesystem::path& socket) override;

private:
    std::int32_t connectTimeoutMilliseconds_;
    std::shared_ptr<kadro::Clock> clock_;
};

} // namespace quillon
