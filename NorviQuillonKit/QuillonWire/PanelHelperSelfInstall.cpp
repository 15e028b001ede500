/*
 * Installs the helper by copying its own bundle into the validated install location. The entry
 * check looks for the argument, finds the running program's folder and calls install, then turns
 * the outcome into an exit status.
 */
#include "NorviQuillonKit/QuillonWire/PanelHelperSelfInstall.h"

#include "NorviQuillonKit/QuillonWire/PanelFolderSwap.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace quillon {

namespace fs = std::filesystem;

namespace {
// Gives equal text for spellings of one path, so "/a/./b/" and "/a/b" compare equal; symbolic
// links are not followed.
std::string standardizedText(const fs::path& p) {
    std::string text = p.lexically_normal().string();
    // The size test keeps the root "/" from becoming empty.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

void PanelHelperSelfInstall::install(const fs::path& bundle, const PanelPaths& paths,
                                     const std::optional<fs::path>& applicationSupportRoot) {
    // Validation comes first, so a rejected location throws before any folder is created.
    const fs::path target =
        paths.validatedHelperInstallURL(applicationSupportRoot.value_or(kadro::applicationSupportRoot()));
    if (standardizedText(bundle) == standardizedText(target)) return;

    const fs::path parent = target.parent_path();
    // The parent must exist before the staging copy is made beside the target.
    PanelFolderSwap::createPrivateFolders(parent);
    const fs::path staging = PanelFolderSwap::stagingPath(target);
    if (!PanelFolderSwap::copyIn(bundle, staging, target))
        throw fs::filesystem_error("not a folder", target, std::make_error_code(std::errc::file_exists));
}

bool PanelHelperSelfInstall::isRequested(std::span<const char* const> arguments) {
    // Comparing with a string_view compares text, not pointers; null entries are skipped.
    return std::any_of(arguments.begin(), arguments.end(), [](const char* a) { return a && a == argument; });
}

std::optional<int> PanelHelperSelfInstall::runIfRequested(std::span<const char* const> arguments,
                                                          const PanelPaths& paths) {
    if (!isRequested(arguments)) return std::nullopt;
    try {
        const fs::path bundle = kadro::programDirectory();
        // An empty folder means there is nothing to copy from, so install is not called.
        if (bundle.empty()) return failed;
        install(bundle, paths);
        return succeeded;
    } catch (const std::exception&) {
        return failed;
    }
}

} // namespace quillon
