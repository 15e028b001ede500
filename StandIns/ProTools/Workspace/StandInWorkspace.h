#pragma once
// The desktop's application registry as the stand-in plays it: installed bundles, running instances
// (with made-up process identifiers unless given real ones), the front application, launches (which can start the stand-in's
// scripting service) and notices of launches and quits. Thread-safe; observers and launch completions
// are called without the lock held.
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {

class ProToolsStandIn;

class StandInWorkspace final : public kadro::WorkspaceBackend {
public:
    // What launching a bundle does before it runs: an error text, empty when it started.
    using Starter = std::function<std::string()>;

    // A bundle the registry knows; launching it runs `starter` first.
    void install(std::string bundleIdentifier, std::filesystem::path bundle, Starter starter = {});
    // A starter that serves the stand-in's scripting service on `port` (its own port when 0).
    static Starter serving(ProToolsStandIn& standIn, std::uint16_t port = 0);

    // A running instance, announced as launched; it comes to the front when `front`. Its process
    // identifier is `processIdentifier` (a real process, such as the stand-in's own) when given, else
    // a made-up one.
    kadro::RunningApplication run(const std::string& bundleIdentifier, bool front = false,
                                  std::optional<std::int32_t> processIdentifier = std::nullopt);
    // Ends an instance, announced as terminated.
    void quit(std::int32_t processIdentifier);
    void setFrontmost(std::optional<kadro::RunningApplication> application);

    // The bundles asked to launch, in order.
    std::vector<std::filesystem::path> launches() const;

    // The registry's answers at once, for the stand-in's own model and for tests.
    std::optional<kadro::RunningApplication> front() const;
    std::vector<kadro::RunningApplication> instances(const std::string& bundleIdentifier) const;
    std::optional<std::filesystem::path> installedBundle(const std::string& bundleIdentifier) const;
    std::optional<std::filesystem::path> bundleOfProcess(std::int32_t processIdentifier) const;
    // Launching a bundle that already runs answers its running instance.
    kadro::ApplicationLaunch launch(const std::filesystem::path& url);

    asio::awaitable<std::optional<kadro::RunningApplication>> frontmostApplication() override;
    asio::awaitable<std::vector<kadro::RunningApplication>> runningApplications(std::string bundleIdentifier) override;
    asio::awaitable<std::optional<std::filesystem::path>> applicationURL(std::string bundleIdentifier) override;
    asio::awaitable<std::optional<std::filesystem::path>> bundleURL(std::int32_t processIdentifier) override;
    asio::awaitable<kadro::ApplicationLaunch> openApplication(std::filesystem::path url) override;
    std::uint64_t addNoticeObserver(NoticeObserver observer) override;
    void removeNoticeObserver(std::uint64_t token) override;

private:
    struct Installed {
        std::string bundleIdentifier;
        std::filesystem::path bundle;
        Starter starter;
    };

    // An observer's call and its removal exclude each other, so none runs after its removal.
    struct Observer {
        std::recursive_mutex mutex;
        NoticeObserver call;
        bool removed = false;
    };

    void announce(const kadro::WorkspaceNotice& notice);

    mutable std::mutex mutex_;
    std::vector<Installed> installed_;
    std::vector<kadro::RunningApplication> running_;
    std::optional<kadro::RunningApplication> front_;
    std::vector<std::filesystem::path> launches_;
    std::map<std::uint64_t, std::shared_ptr<Observer>> observers_;
    std::uint64_t nextToken_ = 1;
    std::int32_t nextProcess_ = 4100;
};

} // namespace standin
