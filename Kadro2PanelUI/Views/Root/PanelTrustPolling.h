#pragma once
// Asks the daemon for its Accessibility trust at once and 0.25 s after each answer until it is
// granted; ends for good then, or when its task is cancelled.
#include "KadroShared/Core/Async/Clock.h"

#include <asio/awaitable.hpp>
#include <chrono>
#include <memory>

namespace kadro {

class KadroPanelClient;

class PanelTrustPolling {
public:
    PanelTrustPolling() = delete;

    static constexpr Duration interval = std::chrono::milliseconds(250);

    static asio::awaitable<void> poll(std::shared_ptr<KadroPanelClient> client, std::shared_ptr<Clock> clock);
    // One question, for "Retry" and the application becoming active.
    static asio::awaitable<void> askOnce(std::shared_ptr<KadroPanelClient> client);
};

} // namespace kadro
