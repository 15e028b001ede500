#pragma once
// The panel's permission service: the daemon holds the accessibility permission, so trust is asked of
// the daemon through the panel's client. Bound to the main thread.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"

#include "KadroShared/Core/Protocols/PermissionsService.h"

#include <memory>

namespace kadro {

class DaemonPermissions final : public PermissionsService {
public:
    // Destroyed on the main thread whichever thread lets it go.
    static std::shared_ptr<DaemonPermissions> make(std::shared_ptr<KadroPanelClient> client);
    explicit DaemonPermissions(std::shared_ptr<KadroPanelClient> client) : client_(std::move(client)) {}

    // The trust the daemon last reported; false before its first answer.
    asio::awaitable<bool> isTrusted() override;
    // A prompting trust refresh, on the caller's executor (the main thread).
    asio::awaitable<void> promptForAccessibilityPermission() override;

private:
    std::shared_ptr<KadroPanelClient> client_;
};

} // namespace kadro
