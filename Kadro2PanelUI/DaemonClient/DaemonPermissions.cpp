#include "Kadro2PanelUI/DaemonClient/DaemonPermissions.h"

#include "KadroShared/Core/Async/MainBound.h"

namespace kadro {

std::shared_ptr<DaemonPermissions> DaemonPermissions::make(std::shared_ptr<KadroPanelClient> client) {
    return makeMainBound<DaemonPermissions>(std::move(client));
}

bool DaemonPermissions::isTrusted() {
    return client_->trusted().value_or(false);
}

void DaemonPermissions::promptForAccessibilityPermission() {
    auto prompting = [](std::shared_ptr<KadroPanelClient> client) -> asio::awaitable<void> {
        auto refreshing = client->refreshTrust(true);
        co_await std::move(refreshing);
    };
    spawn(MainExecutor::get(), prompting(client_), "accessibility prompt");
}

} // namespace kadro
