#pragma once
// The workspace of the desktop: which applications run, which one is in front, where an application
// is installed. Served by the platform layer; where a question has no answer on this system the
// backend answers none.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

struct RunningApplication {
    std::string bundleIdentifier;
    std::int32_t processIdentifier = 0;

    bool operator==(const RunningApplication&) const = default;
};

class WorkspaceBackend {
public:
    virtual ~WorkspaceBackend() = default;

    virtual std::optional<RunningApplication> frontmostApplication() = 0;
    virtual std::vector<RunningApplication> runningApplications(std::string_view bundleIdentifier) = 0;
    // The installed application bundle with this identifier.
    virtual std::optional<std::filesystem::path> applicationURL(std::string_view bundleIdentifier) = 0;
};

} // namespace kadro
