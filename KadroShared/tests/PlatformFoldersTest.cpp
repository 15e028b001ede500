/*
 * Checks where the program puts its temporary, runtime and support folders, and which existing
 * folders it refuses. The tests steer the lookup through environment variables that are set for a
 * scope and point into a scratch folder, then look at the path, the permission bits or the reason
 * in the error. The environment and the umask belong to the whole process, so both are put back
 * after use. The last test covers the overrides that take precedence over the environment.
 */
#include "KadroShared/Core/Platform/PlatformFolders.h"

#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::ScratchFolder;
using Reason = PlatformFolderError::Case;

// Uses lstat so that a symbolic link is reported itself and not its target. The mask drops the
// file type and keeps the permission bits, including the set-ID and sticky bits.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// The folder is named after the effective user ID, so users who share a temporary directory get
// separate names.
std::string ownName() { return "kadro-" + std::to_string(::geteuid()); }

TEST(PlatformFolders, TemporaryRootIsCreatedPrivateEvenUnderAWideUmask) {
    ScratchFolder scratch;
    ScopedEnvironment tmp("TMPDIR", scratch.path().c_str());
    const mode_t oldMask = ::umask(0277); // would leave the owner without write and search rights
    const fs::path root = privateTemporaryRoot();
    ::umask(oldMask);
    EXPECT_EQ(root, scratch / ownName());
    // Creating a folder with 0700 under the mask 0277 would leave it at 0500. Finding 0700 here
    // shows that the result does not depend on the caller's umask.
    EXPECT_EQ(modeOf(root), 0700u);
    EXPECT_EQ(privateTemporaryRoot(), root); // the existing folder is accepted as it is
}

TEST(PlatformFolders, UnsafeTemporaryRootsAreRefused) {
    ScratchFolder scratch;
    ScopedEnvironment tmp("TMPDIR", scratch.path().c_str());
    const fs::path root = scratch / ownName();
    // The target of the link is private in its own right, so the link case can be refused for
    // being a link and for nothing else.
    fs::create_directory(scratch / "elsewhere");
    ::chmod((scratch / "elsewhere").c_str(), 0700);

    struct Case {
        const char* name;
        std::function<void()> prepare;
        Reason reason;
    };
    const Case cases[] = {
        {"a file in the way", [&] { std::ofstream(root) << "x"; }, Reason::notADirectory},
        {"a symbolic link to a private folder", [&] { fs::create_directory_symlink(scratch / "elsewhere", root); },
         Reason::symbolicLink},
        {"open to others", [&] { fs::create_directory(root), ::chmod(root.c_str(), 0755); }, Reason::wrongMode},
        {"open to the group only", [&] { fs::create_directory(root), ::chmod(root.c_str(), 0770); }, Reason::wrongMode},
        {"not writable by us", [&] { fs::create_directory(root), ::chmod(root.c_str(), 0500); }, Reason::wrongMode},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left. For the symbolic link this removes the link and
        // leaves its target in place.
        fs::remove_all(root);
        c.prepare();
        try {
            privateTemporaryRoot();
            // Records the failure without ending the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const PlatformFolderError& e) {
            EXPECT_EQ(e.kind(), c.reason) << c.name << ": " << e.what();
            EXPECT_EQ(e.folder(), root);
        }
        ::chmod(root.c_str(), 0700);
    }
}

// The foreign folder depends on who runs the test. For an ordinary user "/" will do, but for root
// that would be its own folder, so one is made and handed to user 65534.
TEST(PlatformFolders, FolderOfAnotherUserIsRefused) {
    ScratchFolder scratch;
    fs::path foreign = "/"; // owned by root
    if (::geteuid() == 0) {
        foreign = scratch / "foreign";
        fs::create_directory(foreign);
        ::chmod(foreign.c_str(), 0700);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }
    try {
        ensurePrivateFolder(foreign);
        ADD_FAILURE() << "a foreign folder was accepted";
    } catch (const PlatformFolderError& e) {
        EXPECT_EQ(e.kind(), Reason::foreignOwner) << e.what();
    }
    try {
        // Only the last part of a path is created. With "missing" absent the call fails and does
        // not build the whole chain.
        ensurePrivateFolder(scratch / "missing" / "child");
        ADD_FAILURE() << "a folder without parent was made";
    } catch (const PlatformFolderError& e) {
        EXPECT_EQ(e.kind(), Reason::cannotCreate) << e.what();
    }
}

TEST(PlatformFolders, RuntimeRootTakesOnlyAPrivateXdgRuntimeDir) {
    ScratchFolder scratch;
    ScopedEnvironment tmp("TMPDIR", scratch.path().c_str());
    const fs::path runtime = scratch / "run";
    fs::create_directory(runtime);

    ::chmod(runtime.c_str(), 0700);
    {
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.c_str());
        EXPECT_EQ(privateRuntimeRoot(), runtime);
        ::chmod(runtime.c_str(), 0755);
        // Once others may read the folder it is passed over in favour of the temporary root.
        // Unlike an unsafe temporary root, this raises no error.
        EXPECT_EQ(privateRuntimeRoot(), scratch / ownName());
    }
    {
        // A relative path would depend on the working directory, so it is treated as if the
        // variable were unset.
        ScopedEnvironment xdg("XDG_RUNTIME_DIR", "relative/run");
        EXPECT_EQ(privateRuntimeRoot(), scratch / ownName());
    }
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(privateRuntimeRoot(), scratch / ownName());
}

// An absolute XDG_DATA_HOME wins. A relative or unset one leads to .local/share below HOME. The
// paths need not exist, as the lookup is only asked for a name here.
TEST(PlatformFolders, ApplicationSupportFollowsXdgDataHomeThenHome) {
    ScopedEnvironment home("HOME", "/home/someone");
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/data/here");
        EXPECT_EQ(applicationSupportRoot(), fs::path("/data/here"));
    }
    {
        ScopedEnvironment data("XDG_DATA_HOME", "not/absolute");
        EXPECT_EQ(applicationSupportRoot(), fs::path("/home/someone/.local/share"));
    }
    ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(applicationSupportRoot(), fs::path("/home/someone/.local/share"));
}

TEST(PlatformFolders, ScopedOverridesNestAndRestore) {
    ScratchFolder scratch;
    ScopedEnvironment tmp("TMPDIR", scratch.path().c_str());
    ScopedEnvironment data("XDG_DATA_HOME", "/data/here");
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", nullptr); // the runtime root falls back to the temporary one
    {
        ScopedPlatformFolders outer({.applicationSupport = scratch / "support", .temporary = scratch / "tmp"});
        EXPECT_EQ(applicationSupportRoot(), scratch / "support");
        EXPECT_EQ(privateTemporaryRoot(), scratch / "tmp");
        // A folder given by an override is created too, with the same private mode as the usual
        // one.
        EXPECT_EQ(modeOf(scratch / "tmp"), 0700u);
        {
            // Sets the runtime folder alone. The temporary folder is still the outer override's,
            // so nested overrides add up field by field.
            ScopedPlatformFolders inner({.runtime = scratch / "run"});
            EXPECT_EQ(privateRuntimeRoot(), scratch / "run");
            EXPECT_EQ(privateTemporaryRoot(), scratch / "tmp");
        }
        // With the inner override gone and XDG_RUNTIME_DIR unset, the runtime root follows the
        // temporary one, which is still overridden by the outer scope.
        EXPECT_EQ(privateRuntimeRoot(), privateTemporaryRoot());
    }
    // After both scopes have ended the environment decides again.
    EXPECT_EQ(applicationSupportRoot(), fs::path("/data/here"));
    EXPECT_EQ(privateTemporaryRoot(), scratch / ownName());
}

} // namespace
} // namespace kadro
