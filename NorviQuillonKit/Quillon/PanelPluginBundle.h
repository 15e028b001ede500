#pragma once
#include <filesystem>
#include <optional>

namespace quillon {

// A plug-in bundle folder: Contents/Info.plist names the executable (CFBundleExecutable), which lies
// in Contents/Linux/ as that name with the shared-library suffix.
class PanelPluginBundle {
public:
    // None unless `path` is a folder.
    static std::optional<PanelPluginBundle> open(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    // None when the property list is missing, unreadable or names no executable.
    std::optional<std::filesystem::path> executablePath() const;

    friend bool operator==(const PanelPluginBundle&, const PanelPluginBundle&) = default;

private:
    explicit PanelPluginBundle(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

} // namespace quillon
