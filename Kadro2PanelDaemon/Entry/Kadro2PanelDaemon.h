#pragma once
// The daemon program: self-install, or remove old helper copies, build the container, ask once for
// the accessibility permission, start analytics and serve the panel socket until drained.
#include <chrono>
#include <optional>
#include <span>

namespace kadro {

class Kadro2PanelDaemon {
public:
    Kadro2PanelDaemon() = delete;

    static constexpr std::chrono::seconds defaultIdleTimeout{300};
    static constexpr const char* idleTimeoutVariable = "KADRO_IDLE_TIMEOUT_S";

    // A KADRO_* override with a bad value: the line goes to standard error, nothing starts.
    static constexpr int badOverride = 2;

    // Returns the exit status once the server has drained (also after SIGINT or SIGTERM), or 1 when the
    // socket cannot be served; "--help" prints the usage. The self-install ends the process inside.
    static int main(std::span<const char* const> arguments);

    // $KADRO_IDLE_TIMEOUT_S when it is a whole number of seconds above 0, else 300 s.
    static std::chrono::seconds idleTimeout();
    // The idle time a text names; none unless it is a whole number of seconds above 0.
    static std::optional<std::chrono::seconds> idleTimeout(const char* text);
};

} // namespace kadro
