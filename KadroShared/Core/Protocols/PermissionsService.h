#pragma once
// Whether this process may drive other applications through the accessibility interface.
#include <asio/awaitable.hpp>

namespace kadro {

class PermissionsService {
public:
    virtual ~PermissionsService() = default;

    // The system's answer now, asked without a prompt.
    virtual asio::awaitable<bool> isTrusted() = 0;
    // Asks the system with its prompt, so that it shows its own permission dialog when not trusted.
    virtual asio::awaitable<void> promptForAccessibilityPermission() = 0;
};

} // namespace kadro
