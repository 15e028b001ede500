#pragma once
// The workspace of the desktop: which applications run, which one is in front, where an application
// is installed, launching one, and notices of launches and quits. Served by the platform layer; where
// a question has no answer on this system the backend answers none. Every question is a short, bounded
// request awaited on the caller's executor.
#include <asio/awaitable.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kadro {

struct RunningApplication {
    std::string bundleIdentifier;
    std::int32_t processIdentifier = 0;

    bool operator==(const RunningApplication&) const = default;
};

// What an application bundle says of its languages and identity.
struct BundleInfo {
    std::optional<std::string> bundleIdentifier;
    // The bundle's localizations in its own order, without "Base".
    std::vector<std::string> localizations;
    std::optional<std::string> developmentRegion;

    bool operator==(const BundleInfo&) const = default;
};

// An application of the workspace started or quit.
struct WorkspaceNotice {
    enum class Kind { launched, terminated };

    Kind kind = Kind::launched;
    RunningApplication application;

    bool operator==(const WorkspaceNotice&) const = default;
};

// A launch's outcome: the launched application, or none with the reason it did not start.
struct ApplicationLaunch {
    std::optional<RunningApplication> application;
    std::string error;
};

class WorkspaceBackend {
public:
    using NoticeObserver = std::function<void(const WorkspaceNotice& notice)>;

    virtual ~WorkspaceBackend() = default;

    virtual asio::awaitable<std::optional<RunningApplication>> frontmostApplication() = 0;
    virtual asio::awaitable<std::vector<RunningApplication>> runningApplications(std::string bundleIdentifier) = 0;
    // The installed application bundle with this identifier.
    virtual asio::awaitable<std::optional<std::filesystem::path>> applicationURL(std::string bundleIdentifier) = 0;

    // Starts the application bundle at `url`; ends when it started or failed to. Without a launcher on
    // this system every launch fails.
    virtual asio::awaitable<ApplicationLaunch> openApplication(std::filesystem::path url) {
        co_return ApplicationLaunch{std::nullopt, "launching " + url.string() + " is not available on this system"};
    }

    // `observer` hears every launch and quit from now on, on any thread, until it is removed by the
    // returned token. Without notices on this system it hears nothing (token 0).
    virtual std::uint64_t addNoticeObserver(NoticeObserver observer) {
        (void)observer;
        return 0;
    }
    // After it returns the observer is not called again.
    virtual void removeNoticeObserver(std::uint64_t token) { (void)token; }

    // Asks a running application to come to the front, on older systems ignoring the other
    // applications; false when it could not be asked. Whether it came shows in frontmostApplication.
    virtual asio::awaitable<bool> activate(std::int32_t processIdentifier, bool ignoringOtherApps) {
        (void)processIdentifier, (void)ignoringOtherApps;
        co_return false;
    }
    // The application bundle a running application was started from.
    virtual asio::awaitable<std::optional<std::filesystem::path>> bundleURL(std::int32_t processIdentifier) {
        (void)processIdentifier;
        co_return std::nullopt;
    }
    virtual asio::awaitable<std::optional<BundleInfo>> bundleInfo(std::filesystem::path url) {
        (void)url;
        co_return std::nullopt;
    }
    // The user's preferred languages ("AppleLanguages") in the defaults domain `domain`, or in the global
    // domain when `domain` is empty; in preference order, empty when none are set.
    virtual asio::awaitable<std::vector<std::string>> preferredLanguages(std::string domain) {
        (void)domain;
        co_return std::vector<std::string>{};
    }
};

} // namespace kadro
