#pragma once
// The automation's three backends served by the Pro Tools stand-in over its user-interface socket.
// An actor: the connection is an Asio socket on the client's strand of a thread pool, touched only
// there, and callers on any executor await it without holding a thread. One exchange is in flight at
// a time, its reply matched by id, and each call, dial included, takes at most the element's
// messaging time-out (2 s, 0.05 s after a menu is shown) on the client's clock. A reply that is lost,
// late or malformed reads as absent and the connection is dialled anew on the next call. A peer of
// another user is refused. Without a stand-in there is no application, the process is trusted, and
// posting fails.
#include "KadroShared/Core/Async/AsyncSemaphore.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Platform/UIAutomationSocket.h"
#include "KadroShared/Core/Protocols/AccessibilityBackend.h"
#include "KadroShared/Core/Protocols/InputBackend.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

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
    // continuous clock when none is given); serves the connection on a strand of `pool` (the worker
    // pool when none is given), which must outlive the client.
    explicit StandInUIClient(std::filesystem::path socketPath, std::shared_ptr<Clock> clock = nullptr,
                             std::optional<Executor> pool = std::nullopt);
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

    asio::awaitable<std::optional<RunningApplication>> frontmostApplication() override;
    asio::awaitable<std::vector<RunningApplication>> runningApplications(std::string bundleIdentifier) override;
    asio::awaitable<std::optional<std::filesystem::path>> applicationURL(std::string bundleIdentifier) override;
    asio::awaitable<std::optional<std::filesystem::path>> bundleURL(std::int32_t processIdentifier) override;
    asio::awaitable<bool> activate(std::int32_t processIdentifier, bool ignoringOtherApps) override;
    asio::awaitable<std::optional<BundleInfo>> bundleInfo(std::filesystem::path url) override;
    asio::awaitable<std::vector<std::string>> preferredLanguages(std::string domain) override;

    // One request and its reply; none when there is no stand-in, the reply did not come in time, or
    // it was malformed or an error. A call cancelled while it waits for its reply reads as absent
    // too (asio::error::operation_aborted while it waits for its turn or dials).
    asio::awaitable<std::optional<nlohmann::json>> call(nlohmann::json request,
                                                        std::chrono::nanoseconds timeout = defaultTimeout);

private:
    using Local = UIAutomationSocket::Local;

    asio::awaitable<std::optional<nlohmann::json>> callOnStrand(nlohmann::json request,
                                                                std::chrono::nanoseconds timeout);
    asio::awaitable<std::optional<Local::socket>> dial(Executor executor) const;
    static asio::awaitable<std::optional<nlohmann::json>> exchange(Local::socket& socket, nlohmann::json request);
    std::chrono::nanoseconds timeoutFor(AXElementId element) const;
    asio::awaitable<bool> answeredOk(nlohmann::json request, AXElementId element = 0);
    static KeyboardLayout layoutOf(const nlohmann::json& keysByPass);

    const std::filesystem::path socketPath_;
    const std::shared_ptr<Clock> clock_;
    const Strand strand_;
    AsyncSemaphore turn_{1}; // held by the exchange in flight
    std::optional<Local::socket> socket_; // on the strand only
    std::uint64_t nextId_ = 1;            // on the strand only
    mutable std::mutex timeoutsMutex_;
    std::optional<AXElementId> systemWide_;
    std::map<AXElementId, std::chrono::nanoseconds> timeouts_;
};

} // namespace kadro
