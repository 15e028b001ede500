#include "Kadro2PanelUI/Views/Root/PanelTrustPolling.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"

#include "KadroShared/Core/Async/CancelToken.h"

#include <asio/this_coro.hpp>

namespace kadro {

asio::awaitable<void> PanelTrustPolling::poll(std::shared_ptr<KadroPanelClient> client, std::shared_ptr<Clock> clock) {
    auto first = client->refreshTrust(false);
    co_await std::move(first);
    while (true) {
        const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
        if (cancelled || client->trusted() == true) co_return;
        auto pause = clock->sleep(interval);
        co_await std::move(pause);
        const bool cancelledInPause = isCancelled(co_await asio::this_coro::cancellation_state);
        if (cancelledInPause) co_return;
        auto again = client->refreshTrust(false);
        co_await std::move(again);
    }
}

asio::awaitable<void> PanelTrustPolling::askOnce(std::shared_ptr<KadroPanelClient> client) {
    auto refresh = client->refreshTrust(false);
    co_await std::move(refresh);
}

} // namespace kadro
