#include "NorviQuillonKit/QuillonWire/PanelHelperSelfInstall.h"

#include "KadroShared/Core/Coding/Uuid.h"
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
std::string standardizedText(const fs::path& p) {
    std::string text = p.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// Creates every missing folder down to `folder` with mode 0700, leaving existing ones alone.
void createPrivateFolders(const fs::path& folder) {
    if (fs::exists(fs::symlink_status(folder))) return;
    if (folder.has_parent_path() && folder.parent_path() != folder)
        createPrivateFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw fs::filesystem_error("cannot create folder", folder,
                                   std::error_code(errno, std::generic_category()));
}

// Puts `staging` at `target` in one step and removes the older copy it displaced.
void replaceFolder(const fs::path& staging, const fs::path& target) {
    std::error_code ignored;
    if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(staging, ignored); // now the older copy
        return;
    }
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
} // namespace

void PanelHelperSelfInstall::install(const fs::path& bundle, const PanelPaths& paths,
                                     const std::optional<fs::path>& applicationSupportRoot) {
    const fs::path target =
        paths.validatedHelperInstallURL(applicationSupportRoot.value_or(kadro::applicationSupportRoot()));
    if (standardizedText(bundle) == standardizedText(target)) return;

    const fs::path parent = target.parent_path();
    createPrivateFolders(parent);
    const fs::path staging =
        parent / (".replacement-" + kadro::Uuid::random().text() + "-" + target.filename().string());
    try {
        fs::copy(bundle, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        const auto status = fs::symlink_status(target);
        if (fs::is_directory(status))
            replaceFolder(staging, target);
        else if (fs::exists(status))
            throw fs::filesystem_error("not a folder", target, std::make_error_code(std::errc::file_exists));
        else
            fs::rename(staging, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw;
    }
}

bool PanelHelperSelfInstall::isRequested(std::span<const char* const> arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const char* a) { return a && a == argument; });
}

std::optional<int> PanelHelperSelfInstall::runIfRequested(std::span<const char* const> arguments,
                                                          const PanelPaths& paths) {
    if (!isRequested(arguments)) return std::nullopt;
    try {
        const fs::path bundle = kadro::programDirectory();
        if (bundle.empty()) return failed;
        install(bundle, paths);
        return succeeded;
    } catch (const std::exception&) {
        return failed;
    }
}

} // namespace quillon
