#pragma once
// The workspace as this system's process table shows it: a process runs an application when its
// executable lies in an application bundle (an ancestor "Contents" folder, or its own folder, holding
// an "Info.plist" with "CFBundleIdentifier"). There is no front application and no registry of
// installed applications here, so those answers are none; nor is there activation or a language
// preference. A bundle's localizations are its "Contents/Resources/*.lproj" folders.
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

namespace kadro {

class ProcessTableWorkspace final : public WorkspaceBackend {
public:
    explicit ProcessTableWorkspace(std::filesystem::path processRoot = "/proc")
        : processRoot_(std::move(processRoot)) {}

    std::optional<RunningApplication> frontmostApplication() override { return std::nullopt; }
    // In ascending process-identifier order.
    std::vector<RunningApplication> runningApplications(std::string_view bundleIdentifier) override;
    std::optional<std::filesystem::path> applicationURL(std::string_view) override { return std::nullopt; }

    std::optional<std::filesystem::path> bundleURL(std::int32_t processIdentifier) override {
        return bundleOfProcess(processIdentifier);
    }
    // Localizations in name order.
    std::optional<BundleInfo> bundleInfo(const std::filesystem::path& url) override;

    // The application bundle a running process's executable lies in.
    std::optional<std::filesystem::path> bundleOfProcess(std::int32_t processIdentifier) const;

private:
    std::filesystem::path processRoot_;
};

} // namespace kadro
