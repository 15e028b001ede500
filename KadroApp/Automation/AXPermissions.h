#pragma once
// The accessibility permission of this process, as the system answers it on every read.
#include "KadroShared/Core/Protocols/AccessibilityBackend.h"
#include "KadroShared/Core/Protocols/PermissionsService.h"

#include <memory>

namespace kadro {

class AXPermissions final : public PermissionsService {
public:
    explicit AXPermissions(std::shared_ptr<AccessibilityBackend> accessibility)
        : accessibility_(std::move(accessibility)) {}

    asio::awaitable<bool> isTrusted() override { return accessibility_->isProcessTrusted(false); }
    asio::awaitable<void> promptForAccessibilityPermission() override {
        co_await accessibility_->isProcessTrusted(true);
    }

private:
    std::shared_ptr<AccessibilityBackend> accessibility_;
};

} // namespace kadro
