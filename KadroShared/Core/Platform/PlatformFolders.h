#pragma once
// Where the product keeps its per-user files on this machine.
//
// The roots are read afresh at each call (environment, then the test overrides below). The two
// private roots are folders of mode 0700 that belong to the current user: they are created when
// missing and refused with PlatformFolderError when they are a symbolic link, not a folder, owned
// by another user, or open to group or others, so a folder that someone else made first is never used.
#include "KadroShared/Core/Platform/PlatformFolderError.h"

#include <filesystem>
#include <optional>

namespace kadro {

// The user's application-support root: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share (home from the user database when $HOME is unset; the private temporary root
// when there is no home at all). Not created here.
std::filesystem::path applicationSupportRoot();

// The user's home folder: $HOME when it is an absolute path, else the user database's; empty when
// there is none.
std::filesystem::path userHomeFolder();

// The user's download folder: XDG_DOWNLOAD_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config), else home + "Downloads". Not created here; throws std::filesystem::filesystem_error
// when there is no home.
std::filesystem::path userDownloadsFolder();

// The private per-user temporary folder: "kadro-<uid>" in $TMPDIR (when absolute) or /tmp.
// Bulky short-lived files (extracted audio, AAF copies) go here, not into the runtime folder,
// which is usually a small memory-backed file system.
std::filesystem::path privateTemporaryRoot();
// Where privateTemporaryRoot() is, without making or checking it: for code that needs the folder
// only in some cases, and must not depend on it (nor on who made it) otherwise.
std::filesystem::path privateTemporaryRootPath();

// The private per-user runtime folder for sockets and locks: $XDG_RUNTIME_DIR when it is an
// absolute path to a folder of ours with mode 0700, else privateTemporaryRoot().
std::filesystem::path privateRuntimeRoot();

// The folder that holds the running program (from /proc/self/exe); empty when it cannot be read.
std::filesystem::path programDirectory();

// Makes `folder` (its parent must exist) with mode 0700 when missing, then checks it as above.
// Returns `folder`; throws PlatformFolderError.
std::filesystem::path ensurePrivateFolder(const std::filesystem::path& folder);

// Test override of the roots, in force while it lives; a root left empty keeps its current value.
// Overridden private roots get the same treatment as the real ones (created 0700 when missing,
// refused when unsafe), so hand in a folder from mkdtemp or one that does not exist yet.
// Scopes nest; destroy them in reverse order of creation.
class ScopedPlatformFolders {
public:
    struct Roots {
        std::filesystem::path applicationSupport{};
        std::filesystem::path temporary{};
        std::filesystem::path runtime{};
    };

    explicit ScopedPlatformFolders(Roots roots);
    ~ScopedPlatformFolders();
    ScopedPlatformFolders(const ScopedPlatformFolders&) = delete;
    ScopedPlatformFolders& operator=(const ScopedPlatformFolders&) = delete;

private:
    Roots previous_;
};

} // namespace kadro
