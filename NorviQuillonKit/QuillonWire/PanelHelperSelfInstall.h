#pragma once
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace quillon {

// The helper application copies its own bundle (the folder holding the daemon executable) into its
// install location when started with `argument`, then exits with `succeeded` or `failed`.
struct PanelHelperSelfInstall {
    static constexpr std::string_view argument = "--quillon-install-self";
    static constexpr int succeeded = 0;
    static constexpr int failed = 70;

    // Copies `bundle` to a staging folder beside the install location, then swaps or moves it into
    // place in one step, so the install location never holds a half-copied bundle. Does nothing when
    // `bundle` already is the install location. Throws QuillonWireError (before touching the disk) or
    // std::filesystem::filesystem_error (EEXIST when a non-folder is in the way).
    static void install(const std::filesystem::path& bundle, const PanelPaths& paths,
                        const std::optional<std::filesystem::path>& applicationSupportRoot = std::nullopt);

    // Whether `argument` is among `arguments` (program name excluded).
    static bool isRequested(std::span<const char* const> arguments);

    // The helper's entry check: with `argument` among `arguments` (program name excluded), installs
    // the running program's folder and returns the exit status; otherwise none.
    static std::optional<int> runIfRequested(std::span<const char* const> arguments, const PanelPaths& paths);
};

} // namespace quillon
