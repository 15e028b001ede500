/*
 * Asks the client for its trust, once or until it is granted. The answer is read from the client's
 * state after the refresh, the same value its observers see.
 */
#include "Kadro2PanelUI/Views/Root/PanelTrustPolling.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"

#include "KadroShared/Core/Async/ConditionWait.h"

namespace kadro {

namespace {

// Asks once; true when the answer grants the trust.
asio::awaitable<bool> askGranted(std::shared_ptr<KadroPanelClient> client) {
    auto asking = client->refreshTrust(false);
    co_await std::move(asking);
    // Empty and false both count as not granted and keep the poll going.
    co_return client->trusted() == true;
}

} // namespace

asio::awaitable<void> PanelTrustPolling::poll(std::shared_ptr<KadroPanelClient> client,
                                              std::shared_ptr<Clock> clock) {
    const ConditionWait wait{ConditionWait::forever, interval, std::move(clock)};
    // The lambda holds its own share of the client, which keeps it alive through a wait without a
    // time limit.
    auto granted = wait.until([client] { return askGranted(client); });
    co_await std::move(granted);
}

asio::awaitable<void> PanelTrustPolling::askOnce(std::shared_ptr<KadroPanelClient> client) {
    auto refresh = client->refreshTrust(false);
    co_await std::move(refresh);
}

} // namespace kadro
