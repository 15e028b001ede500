/*
 * Answers permission questions through the panel client: isTrusted reads the trust already known
 * there without asking for a refresh, while promptForAccessibilityPermission starts one and waits
 * for it to finish.
 */
#include "Kadro2PanelUI/DaemonClient/DaemonPermissions.h"

#include "KadroShared/Core/Async/MainBound.h"

namespace kadro {

std::shared_ptr<DaemonPermissions> DaemonPermissions::make(std::shared_ptr<KadroPanelClient> client) {
    return makeMainBound<DaemonPermissions>(std::move(client));
}

asio::awaitable<bool> DaemonPermissions::isTrusted() {
    co_return client_->trusted().value_or(false);
}

asio::awaitable<void> DaemonPermissions::promptForAccessibilityPermission() {
    auto refreshing = client_->refreshTrust(true);
    co_await std::move(refreshing);
}

} // namespace kadro
