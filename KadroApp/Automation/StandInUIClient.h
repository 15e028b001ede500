#pragma once
// The automation's three backends served by the Pro Tools stand-in over its user-interface socket.
// The connection is an Asio socket of the client's own context, which each call runs on its caller's
// thread until the call has ended; one call is in flight at a time, its reply matched by id, and each
// waits at most the element's messaging time-out (2 s, 0.05 s after a menu is shown) on the client's
// clock. A reply that is lost, late or malformed reads as absent and the connection is dialled anew on
// the next call. A peer of another user is refused. Without a stand-in there is no application, the
// process is trusted, and posting fails.
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Platform/UIAutomationSocket.h"
#include "KadroShared/Core/Protocols/AccessibilityBackend.h"
#include "KadroShared/Core/Protocols/InputBackend.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kadro {

class StandInUIClient final : public AccessibilityBackend, public InputBackend, public WorkspaceBackend {
public:
    static constexpr std::chrono::nanoseconds defaultTimeout = std::chrono::seconds(2);

    // Dials `socketPath` (the stand-in's "ui.sock") on the first call; times calls on `clock` (the
    // continuous clock when none is given).
    explicit StandInUIClient(std::filesystem::path socketPath, std::shared_ptr<Clock> clock = nullptr);
    // Over the standard socket (UIAutomationSocket::path()); a socket folder that is not safe to use is
    // logged with `logPrefix`, and the client then finds nobody.
    static std::shared_ptr<StandInUIClient> standard(const std::string& logPrefix);
    ~StandInUIClient() override;
    StandInUIClient(const StandInUIClient&) = delete;
    StandInUIClient& operator=(const StandInUIClient&) = delete;

    asio::awaitable<std::optional<AXElementId>> applicationElement(std::int32_t processIdentifier) override;
    asio::awaitable<AXElementId> systemWideElement() override;
    asio::awaitable<AXValue> attribute(AXElementId element, std::string name) override;
    asio::awaitable<bool> setAttribute(AXElementId element, std::string name, AXValue value) override;
    asio::awaitable<bool> performAction(AXElementId element, std::string action) override;
    asio::awaitable<void> setMessagingTimeout(AXElementId element, std::chrono::nanoseconds timeout) override;
    asio::awaitable<bool> isProcessTrusted(bool prompt) override;

    asio::awaitable<bool> hasEventSource() override;
    asio::awaitable<bool> postKey(KeyEvent event, std::optional<std::int32_t> processIdentifier) override;
    asio::awaitable<bool> postMouse(MouseEvent event) override;
    asio::awaitable<void> setLocalEventsFilterDuringSuppression(std::uint32_t filter) override;
    asio::awaitable<void> setLocalEventsSuppressionInterval(std::chrono::nanoseconds interval) override;
    asio::awaitable<std::optional<KeyboardLayout>> currentKeyboardLayout() override;

    std::optional<RunningApplication> frontmostApplication() override;
    std::vector<RunningApplication> runningApplications(std::string_view bundleIdentifier) override;
    std::optional<std::filesystem::path> applicationURL(std::string_view bundleIdentifier) override;
    std::optional<std::filesystem::path> bundleURL(std::int32_t processIdentifier) override;
    bool activate(std::int32_t processIdentifier, bool ignoringOtherApps) override;
    std::optional<BundleInfo> bundleInfo(const std::filesystem::path& url) override;
    std::vector<std::string> preferredLanguages(std::string_view domain) override;

    // One request and its reply; none when there is no stand-in, the reply did not come in time, or
    // it was malformed or an error.
    std::optional<nlohmann::json> call(nlohmann::json request,
                                       std::chrono::nanoseconds timeout = defaultTimeout);

private:
    using Local = UIAutomationSocket::Local;

    asio::awaitable<std::optional<nlohmann::json>> callWithin(nlohmann::json request,
                                                              std::chrono::nanoseconds timeout);
    asio::awaitable<bool> dial();
    void hangUp();
    asio::awaitable<std::optional<nlohmann::json>> exchange(nlohmann::json request);
    std::chrono::nanoseconds timeoutFor(AXElementId element) const;
    bool answeredOk(nlohmann::json request, AXElementId element = 0);
    static KeyboardLayout layoutOf(const nlohmann::json& keysByPass);

    std::filesystem::path socketPath_;
    std::shared_ptr<Clock> clock_;
    std::mutex mutex_; // held by the call in flight, whose thread runs `io_`
    asio::io_context io_;
    std::optional<Local::socket> socket_;
    std::uint64_t nextId_ = 1;
    mutable std::mutex timeoutsMutex_;
    std::optional<AXElementId> systemWide_;
    std::map<AXElementId, std::chrono::nanoseconds> timeouts_;
};

} // namespace kadro
