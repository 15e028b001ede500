#pragma once
#include <filesystem>
#include <functional>

namespace quillon {

// Folder moves that the helper's installers share.
struct PanelFolderSwap {
    // Creates every missing folder down to `folder` with mode 0700, leaving existing ones alone.
    // Throws std::filesystem::filesystem_error with the system's error.
    static void createPrivateFolders(const std::filesystem::path& folder);

    // Puts the folder `staging` at the folder `target` in one step and removes the older copy it
    // displaced; `target` holds the complete old or the complete new copy throughout. Throws
    // std::filesystem::filesystem_error, leaving the old copy in place.
    static void replace(const std::filesystem::path& staging, const std::filesystem::path& target);

    // A unique hidden name beside `target` for its replacement: ".replacement-<UUID>-<name>".
    static std::filesystem::path stagingPath(const std::filesystem::path& target);
    // Puts the folder `staging` at `target`: renamed in where nothing is, through replace() over a
    // folder. False, with nothing moved, when something else (a file, a link) is in the way.
    static bool moveIn(const std::filesystem::path& staging, const std::filesystem::path& target);
    // Copies the folder `from` (links as links) to `staging`, runs `check` on the copy and puts it at
    // `target` with moveIn(). False when moveIn() is; then, and on any failure (rethrown), the copy is
    // removed again.
    static bool copyIn(const std::filesystem::path& from, const std::filesystem::path& staging,
                       const std::filesystem::path& target, const std::function<void()>& check = {});
};

} // namespace quillon
