#pragma once
// Launches Pro Tools when needed, waits until it answers, opens a session file and waits until Pro
// Tools reports it as the open session, and reads the open session. Works only through the live
// session and the workspace, or hands opening and readiness to remote hooks; runs on the main
// executor and keeps no state between calls.
#include "KadroApp/ProTools/ProToolsSessionControlling.h"
#include "KadroApp/ProTools/ProToolsSessionLoading.h"

#include "KadroShared/Core/Async/ConditionWait.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <memory>

namespace kadro {

class ProToolsSessionLoader final : public ProToolsSessionLoading,
                                    public std::enable_shared_from_this<ProToolsSessionLoader> {
public:
    struct Policy {
        ConditionWait launchWait; // for Pro Tools to answer
        ConditionWait openWait;   // for the session to become the open one

        // 180 s every 2 s, and 60 s every 0.5 s, on `clock`.
        static Policy standard(std::shared_ptr<Clock> clock = ContinuousClock::shared());
    };
    using IsRunning = std::function<asio::awaitable<bool>()>;
    // True when the application was started.
    using Launch = std::function<asio::awaitable<bool>()>;
    // Operations carried out by another process (the panel's daemon).
    using RemoteOpen = std::function<asio::awaitable<void>(std::filesystem::path session)>;
    using RemoteEnsureReady = std::function<asio::awaitable<void>()>;

    // Whether Pro Tools runs, and launching it, through `workspace` (which must outlive the loader).
    static std::shared_ptr<ProToolsSessionLoader> make(std::shared_ptr<ProToolsSessionControlling> session,
                                                       WorkspaceBackend& workspace, Policy policy);
    static std::shared_ptr<ProToolsSessionLoader> make(std::shared_ptr<ProToolsSessionControlling> session,
                                                       IsRunning isRunning, Launch launch, Policy policy);

    asio::awaitable<void> ensureReady(Progress progress) override;
    asio::awaitable<void> open(std::filesystem::path session, Progress progress) override;
    asio::awaitable<LoadedProToolsSession> read() override;

    // When set (on the main thread, right after construction), open and ensureReady hand the whole
    // operation to them; what they throw reaches the caller unchanged.
    RemoteOpen remoteOpen;
    RemoteEnsureReady remoteEnsureReady;

    // Launches the first installed Pro Tools build; false when none is installed or it did not start.
    // Never fails.
    static asio::awaitable<bool> launchProTools(WorkspaceBackend& workspace);
    // The same file once symbolic links, "." and ".." are resolved; letter case counts.
    static bool samePath(const std::string& a, const std::string& b);

private:
    ProToolsSessionLoader(std::shared_ptr<ProToolsSessionControlling> session, IsRunning isRunning,
                          Launch launch, Policy policy);
    template <class T, class... Args> friend std::shared_ptr<T> kadro::makeMainBound(Args&&...);

    asio::awaitable<void> ensureReadyOnMain(Progress progress);
    asio::awaitable<void> openOnMain(std::filesystem::path session, Progress progress);
    asio::awaitable<LoadedProToolsSession> readOnMain();
    asio::awaitable<bool> isOpen(const std::filesystem::path& session);
    // The open session's identity; a failure is logged and thrown as unreadable.
    asio::awaitable<std::optional<ProToolsSessionIdentity>> askCurrentSession();

    std::shared_ptr<ProToolsSessionControlling> session_;
    IsRunning isRunning_;
    Launch launch_;
    Policy policy_;
};

} // namespace kadro
