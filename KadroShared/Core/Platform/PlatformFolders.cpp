/*
 * Works out the per-user folders from overrides, environment and fallbacks, and checks that the
 * private ones belong to the current user alone. An override wins over the environment, and the
 * private temporary root is the last resort for both other roots. The overrides are the only
 * shared state: one mutex guards them, and readers take a copy and let go of the lock before they
 * touch the file system.
 */
#include "KadroShared/Core/Platform/PlatformFolders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kadro {

namespace fs = std::filesystem;

namespace {

std::mutex overrideMutex;
ScopedPlatformFolders::Roots overrides;

// Returns a copy, so no caller holds the lock. privateRuntimeRoot needs this: it may get here a
// second time through privateTemporaryRoot, and the mutex is not recursive.
ScopedPlatformFolders::Roots currentOverrides() {
    std::lock_guard lock(overrideMutex);
    return overrides;
}

// An environment variable that holds an absolute path.
std::optional<fs::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty or relative value counts as unset.
    if (!value || value[0] != '/') return std::nullopt;
    return fs::path(value);
}

fs::path homeFolder() {
    if (auto home = absoluteFromEnvironment("HOME")) return *home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives result 0 with `found` null, so both are tested. The strings
    // lie in `buffer`; the returned path copies them before it goes.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return fs::path(found->pw_dir);
    return {};
}

std::string octalMode(mode_t mode) {
    char text[8];
    // The mask keeps the special bits beside the permissions: 0755 prints as "0755" and 01777 as
    // "01777".
    std::snprintf(text, sizeof text, "0%03o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Checks an existing path without following a final symbolic link.
void checkPrivate(const fs::path& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        throw PlatformFolderError(PlatformFolderError::Case::cannotCreate, folder, std::strerror(errno));
    // lstat reports a link as a link, not as a folder, so this test must come first for the error
    // to name the right cause.
    if (S_ISLNK(st.st_mode)) throw PlatformFolderError(PlatformFolderError::Case::symbolicLink, folder);
    if (!S_ISDIR(st.st_mode)) throw PlatformFolderError(PlatformFolderError::Case::notADirectory, folder);
    if (st.st_uid != ::geteuid()) throw PlatformFolderError(PlatformFolderError::Case::foreignOwner, folder);
    // Only the nine permission bits count: 02700 passes, while 0750 and 0500 are refused.
    if ((st.st_mode & 0777) != 0700)
        throw PlatformFolderError(PlatformFolderError::Case::wrongMode, folder, octalMode(st.st_mode));
}

bool isPrivate(const fs::path& folder) {
    try {
        checkPrivate(folder);
        return true;
    } catch (const PlatformFolderError&) {
        return false;
    }
}

fs::path temporaryDirectory() {
    return absoluteFromEnvironment("TMPDIR").value_or(fs::path("/tmp"));
}

} // namespace

fs::path ensurePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // A umask may have taken bits away; set the mode on the folder we just made, not on a path.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A failed open is passed over here, because checkPrivate below judges the folder in
        // either case.
        if (fd >= 0) {
            ::fchmod(fd, 0700);
            ::close(fd);
        }
    } else if (errno != EEXIST) {
        // EEXIST is no error yet: the existing path goes through the same check as a new folder.
        throw PlatformFolderError(PlatformFolderError::Case::cannotCreate, folder, std::strerror(errno));
    }
    checkPrivate(folder);
    return folder;
}

fs::path programDirectory() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program.parent_path();
}

fs::path userHomeFolder() {
    return homeFolder();
}

namespace {
// The XDG_DOWNLOAD_DIR line of user-dirs.dirs: "$HOME/<relative>" or an absolute path, in quotes.
std::optional<fs::path> configuredDownloads(const fs::path& home) {
    auto config = absoluteFromEnvironment("XDG_CONFIG_HOME").value_or(home / ".config");
    std::ifstream in(config / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_DOWNLOAD_DIR=\"";
        // The extra 1 demands a second quote; otherwise the key's own opening quote could pass for
        // the closing one. A line that does not fit is skipped and the search goes on.
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Dropping all six characters of "$HOME/" leaves a relative rest: "$HOME/Load" becomes
        // home / "Load". With its slash kept, the rest would replace `home` altogether.
        if (value.starts_with("$HOME/")) return home / value.substr(6);
        if (value.starts_with("/")) return fs::path(value);
    }
    return std::nullopt;
}
} // namespace

fs::path userDownloadsFolder() {
    fs::path home = homeFolder();
    if (home.empty())
        throw fs::filesystem_error("no home folder holds a Downloads folder",
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    return configuredDownloads(home).value_or(home / "Downloads");
}

fs::path applicationSupportRoot() {
    if (auto root = currentOverrides().applicationSupport; !root.empty()) return root;
    if (auto dataHome = absoluteFromEnvironment("XDG_DATA_HOME")) return *dataHome;
    if (auto home = homeFolder(); !home.empty()) return home / ".local" / "share";
    return privateTemporaryRoot();
}

fs::path privateTemporaryRoot() {
    return ensurePrivateFolder(privateTemporaryRootPath());
}

fs::path privateTemporaryRootPath() {
    if (auto root = currentOverrides().temporary; !root.empty()) return root;
    // For user 1000 without TMPDIR this is "/tmp/kadro-1000"; the number keeps users apart in a
    // shared folder.
    return temporaryDirectory() / ("kadro-" + std::to_string(::geteuid()));
}

fs::path privateRuntimeRoot() {
    if (auto root = currentOverrides().runtime; !root.empty()) return ensurePrivateFolder(root);
    // A folder from the environment is neither created nor repaired, and an unfit one leads to the
    // fallback. An unfit override, in contrast, throws.
    if (auto runtime = absoluteFromEnvironment("XDG_RUNTIME_DIR"); runtime && isPrivate(*runtime))
        return *runtime;
    return privateTemporaryRoot();
}

ScopedPlatformFolders::ScopedPlatformFolders(Roots roots) {
    std::lock_guard lock(overrideMutex);
    // The whole set is saved before the merge, so a nested scope that names one root keeps the
    // outer scope's others.
    previous_ = overrides;
    if (!roots.applicationSupport.empty()) overrides.applicationSupport = std::move(roots.applicationSupport);
    if (!roots.temporary.empty()) overrides.temporary = std::move(roots.temporary);
    if (!roots.runtime.empty()) overrides.runtime = std::move(roots.runtime);
}

ScopedPlatformFolders::~ScopedPlatformFolders() {
    std::lock_guard lock(overrideMutex);
    // Puts back the whole set. Out of order, this would revive the overrides of a scope that is
    // already gone.
    overrides = previous_;
}

} // namespace kadro
