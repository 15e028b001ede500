/*
 * Installs a folder by preparing it under another name and renaming it into place. copyIn copies,
 * runs the check and calls moveIn, which renames into a free place or leaves an existing folder to
 * replace. The staging name lies beside the target because a rename cannot cross file systems.
 */
#include "NorviQuillonKit/QuillonWire/PanelFolderSwap.h"

#include "KadroShared/Core/Coding/Uuid.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace quillon {

namespace fs = std::filesystem;

void PanelFolderSwap::createPrivateFolders(const fs::path& folder) {
    // Ends the recursion at the nearest existing ancestor. Links are not followed, so even a
    // dangling link counts as existing.
    if (fs::exists(fs::symlink_status(folder))) return;
    if (folder.has_parent_path() && folder.parent_path() != folder)
        createPrivateFolders(folder.parent_path());
    // EEXIST means that somebody else created the folder after the check above, which serves as
    // well.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw fs::filesystem_error("cannot create folder", folder,
                                   std::error_code(errno, std::generic_category()));
}

void PanelFolderSwap::replace(const fs::path& staging, const fs::path& target) {
    std::error_code ignored;
    // Swaps the two names atomically; both must exist.
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(staging, ignored); // now the older copy
        return;
    }
    // These two errors can mean that the exchange is not supported; any other one is a real
    // failure.
    if (errno != EINVAL && errno != ENOSYS)
        throw fs::filesystem_error("cannot replace", staging, target,
                                   std::error_code(errno, std::generic_category()));
    // A file system without exchange: move the older copy aside, and back if the new one cannot go in.
    const fs::path old = staging.string() + ".old";
    fs::rename(target, old);
    try {
        fs::rename(staging, target);
    } catch (...) {
        fs::rename(old, target, ignored);
        throw;
    }
    fs::remove_all(old, ignored);
}

fs::path PanelFolderSwap::stagingPath(const fs::path& target) {
    return target.parent_path() /
           (".replacement-" + kadro::Uuid::random().text() + "-" + target.filename().string());
}

bool PanelFolderSwap::moveIn(const fs::path& staging, const fs::path& target) {
    // A link to a folder is seen as a link here, so it is refused and not replaced.
    const auto status = fs::symlink_status(target);
    if (fs::is_directory(status))
        replace(staging, target);
    else if (fs::exists(status))
        return false;
    else
        fs::rename(staging, target);
    return true;
}

bool PanelFolderSwap::copyIn(const fs::path& from, const fs::path& staging, const fs::path& target,
                             const std::function<void()>& check) {
    std::error_code ignored;
    try {
        fs::copy(from, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // Runs before the target is touched, so a check that throws leaves the target as it was.
        if (check) check();
        if (moveIn(staging, target)) return true;
    } catch (...) {
        // Clean-up errors are ignored so that the caller gets the original exception.
        fs::remove_all(staging, ignored);
        throw;
    }
    fs::remove_all(staging, ignored);
    return false;
}

} // namespace quillon
