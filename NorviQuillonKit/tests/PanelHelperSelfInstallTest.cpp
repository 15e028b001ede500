#include "NorviQuillonKit/QuillonWire/PanelHelperSelfInstall.h"
#include "KadroShared/Testing/FileMode.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"
#include "NorviQuillonKit/tests/PanelHelperBundles.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include "KadroShared/Testing/BuildPaths.h"

using namespace quillon;
namespace fs = std::filesystem;
using namespace quillon::testing;

extern char** environ;

namespace {

// A shipped bundle of two files.
struct Fixture : HelperInstallFolders {
    Fixture() {
        writeHelperFile(shipped / "helperd", "new daemon");
        writeHelperFile(shipped / "Resources/model.bin", "new model");
    }
};

int runHelper(const fs::path& program, std::vector<std::string> args, const fs::path& dataHome) {
    std::vector<std::string> env{"XDG_DATA_HOME=" + dataHome.string(), "HOME=" + dataHome.string()};
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(PanelHelperSelfInstall, FreshInstallMakesPrivateParents) {
    Fixture f;
    PanelHelperSelfInstall::install(f.shipped, helperTestPaths(), f.root);
    EXPECT_EQ(helperListing(f.installed), helperListing(f.shipped));
    EXPECT_EQ(readHelperFile(f.installed / "helperd"), "new daemon");
    EXPECT_EQ(kadro::testing::fileMode(f.root / "com.norvi.test"), 0700u);
    EXPECT_EQ(kadro::testing::fileMode(f.installed.parent_path()), 0700u);
    EXPECT_FALSE(f.hasStaging());
}

TEST(PanelHelperSelfInstall, ReplacesAnOlderCopyWhole) {
    Fixture f;
    writeHelperFile(f.installed / "helperd", "old daemon");
    writeHelperFile(f.installed / "obsolete.txt", "gone");
    writeHelperFile(f.installed.parent_path() / ".replacement-LEFTOVER-Test Helper.app/x",
                    "from a killed run");
    PanelHelperSelfInstall::install(f.shipped, helperTestPaths(), f.root);
    EXPECT_EQ(helperListing(f.installed), helperListing(f.shipped));
    EXPECT_EQ(readHelperFile(f.installed / "Resources/model.bin"), "new model");
    // Only the earlier run's leftover remains beside it.
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(f.installed.parent_path()))
        beside.push_back(e.path().filename());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{".replacement-LEFTOVER-Test Helper.app", "Test Helper.app"}));
}

TEST(PanelHelperSelfInstall, AlreadyInPlaceChangesNothing) {
    Fixture f;
    writeHelperFile(f.installed / "helperd", "installed");
    for (const fs::path& same : {f.installed, fs::path(f.installed.string() + "/"),
                                 f.installed / "." / ".." / f.installed.filename()}) {
        PanelHelperSelfInstall::install(same, helperTestPaths(), f.root);
        EXPECT_EQ(readHelperFile(f.installed / "helperd"), "installed");
        EXPECT_EQ(helperListing(f.installed.parent_path()),
                  (std::vector<std::string>{"Test Helper.app", "Test Helper.app/helperd"}));
    }
}

TEST(PanelHelperSelfInstall, FailuresLeaveTheInstallLocationAlone) {
    Fixture f;
    writeHelperFile(f.installed, "a plain file");
    try {
        PanelHelperSelfInstall::install(f.shipped, helperTestPaths(), f.root);
        FAIL();
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_exists);
    }
    EXPECT_EQ(readHelperFile(f.installed), "a plain file");
    EXPECT_FALSE(f.hasStaging());

    // A copy that fails part-way (a FIFO cannot be copied) leaves the older copy as it was.
    fs::remove(f.installed);
    writeHelperFile(f.installed / "helperd", "old daemon");
    ASSERT_EQ(::mkfifo((f.shipped / "zz-pipe").c_str(), 0600), 0);
    EXPECT_THROW(PanelHelperSelfInstall::install(f.shipped, helperTestPaths(), f.root), fs::filesystem_error);
    EXPECT_EQ(helperListing(f.installed), (std::vector<std::string>{"helperd"}));
    EXPECT_EQ(readHelperFile(f.installed / "helperd"), "old daemon");
    EXPECT_FALSE(f.hasStaging());
}

TEST(PanelHelperSelfInstall, UnsafeRootFailsBeforeTouchingTheDisk) {
    Fixture f;
    const fs::path outside = f.tmp.path() / "outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, f.root / "com.norvi.test");
    EXPECT_THROW(PanelHelperSelfInstall::install(f.shipped, helperTestPaths(), f.root), QuillonWireError);
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST(PanelHelperSelfInstall, HelperProcessExitStatuses) {
    Fixture f;
    const fs::path program = f.shipped / "helperd";
    fs::copy_file(kadro::testing::build::selfInstallHelper, program, fs::copy_options::overwrite_existing);
    EXPECT_EQ(runHelper(program, {}, f.root), 2); // without the switch it does nothing
    EXPECT_FALSE(fs::exists(f.installed));

    EXPECT_EQ(runHelper(program, {"--verbose", "--quillon-install-self"}, f.root),
              PanelHelperSelfInstall::succeeded);
    EXPECT_EQ(helperListing(f.installed), helperListing(f.shipped));
    // Run from its installed copy, it is already in place.
    EXPECT_EQ(runHelper(f.installed / "helperd", {"--quillon-install-self"}, f.root), 0);

    fs::remove_all(f.installed);
    writeHelperFile(f.installed, "in the way");
    EXPECT_EQ(runHelper(program, {"--quillon-install-self"}, f.root), PanelHelperSelfInstall::failed);
    EXPECT_EQ(readHelperFile(f.installed), "in the way");
}
