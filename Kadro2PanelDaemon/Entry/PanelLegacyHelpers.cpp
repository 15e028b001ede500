/*
 * Deletes app folders left under older names, taking each name through three checks before
 * anything is removed: it is not the program's own folder, it is a real folder, and its Info.plist
 * carries the expected identifier.
 */
#include "Kadro2PanelDaemon/Entry/PanelLegacyHelpers.h"

#include "KadroShared/Core/Config/AppBundle.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace fs = std::filesystem;

namespace {

// Resolves links and dots even when the tail of the path does not exist; if that fails, the path
// is only tidied as text.
fs::path standardized(const fs::path& path) {
    std::error_code error;
    const auto canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

bool isRealFolder(const fs::path& path) {
    std::error_code error;
    // symlink_status does not follow a link, so a link to a folder gives false, as does a missing
    // path.
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

// The identifier in the folder's own Info.plist (in "Contents" or beside the program); a plist that
// is a symbolic link is not read.
std::optional<std::string> identifierInside(const fs::path& bundle) {
    std::error_code error;
    for (const fs::path& folder : {bundle / "Contents", bundle}) {
        if (folder != bundle && !isRealFolder(folder)) continue;
        // The first regular Info.plist decides, with "Contents" before the folder itself, even if
        // it names no identifier.
        if (fs::symlink_status(folder / "Info.plist", error).type() == fs::file_type::regular)
            return AppBundle(folder).bundleIdentifier();
    }
    return std::nullopt;
}

} // namespace

fs::path PanelLegacyHelpers::runningBundle() {
    return programDirectory();
}

void PanelLegacyHelpers::removeInstalledCopies(const fs::path& folder, const std::vector<std::string>& names,
                                               const std::string& identifier) {
    const fs::path running = standardized(runningBundle());
    for (const auto& name : names) {
        const fs::path candidate = folder / (name + ".app");
        if (standardized(candidate) == running) continue;
        // A folder without an identifier compares unequal and is kept.
        if (!isRealFolder(candidate) || identifierInside(candidate) != identifier) continue;
        std::error_code error;
        // The error-code form does not throw on a file error, so one folder that cannot be removed
        // does not stop the names after it.
        fs::remove_all(candidate, error);
        if (error)
            Log::general().error("[Helper] could not remove the old helper " + name + ": " +
                                 std::to_string(error.value()));
        else
            Log::general().info("[Helper] removed the copy from before the rename: " + name);
    }
}

} // namespace kadro
