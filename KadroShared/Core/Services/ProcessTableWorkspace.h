#pragma once
// The workspace as this system's process table shows it: a process runs an application when its
// executable lies in an application bundle (an ancestor "Contents" folder, or its own folder, holding
// an "Info.plist" with "CFBundleIdentifier"). There is no front application and no registry of
// installed applications here, so those answers are none; nor is there activation or a language
// preference. A bundle's localizations are its "Contents/Resources/*.lproj" folders. The files are
// read on a worker pool.
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

namespace kadro {

class ProcessTableWorkspace final : public WorkspaceBackend {
public:
    // Reads on `pool` (the shared worker pool when none is given).
    explicit ProcessTableWorkspace(std::filesystem::path processRoot = "/proc", Executor pool = {});

    asio::awaitable<std::optional<RunningApplication>> frontmostApplication() override { co_return std::nullopt; }
    // In ascending process-identifier order.
    asio::awaitable<std::vector<RunningApplication>> runningApplications(std::string bundleIdentifier) override;
    asio::awaitable<std::optional<std::filesystem::path>> applicationURL(std::string) override {
        co_return std::nullopt;
    }
    asio::awaitable<std::optional<std::filesystem::path>> bundleURL(std::int32_t processIdentifier) override;
    // Localizations in name order.
    asio::awaitable<std::optional<BundleInfo>> bundleInfo(std::filesystem::path url) override;

    // The application bundle a running process's executable lies in; blocking.
    std::optional<std::filesystem::path> bundleOfProcess(std::int32_t processIdentifier) const;

private:
    std::vector<RunningApplication> applicationsOf(const std::string& bundleIdentifier) const;
    static std::optional<BundleInfo> infoOf(const std::filesystem::path& url);

    std::filesystem::path processRoot_;
    Executor pool_;
};

} // namespace kadro
