#include "NorviQuillonKit/QuillonWire/PanelHelperSelfInstall.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"
#include "NorviQuillonKit/tests/TempFolder.h"
#include "KadroShared/Testing/FileMode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include "KadroShared/Testing/BuildPaths.h"

using namespace quillon;
namespace fs = std::filesystem;
using quillon::testing::TempFolder;

extern char** environ;

namespace {

const PanelPaths testPaths(PanelDaemonPackaging("helperd", "Test Helper", "com.norvi.test.helper", "helperd",
                                                "com.norvi.test", "test.sock"));

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Relative paths of everything under `folder`, sorted.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out.push_back(fs::relative(e.path(), folder));
    std::sort(out.begin(), out.end());
    return out;
}

bool hasStagingFolder(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".replacement-")) return true;
    return false;
}

struct Fixture {
    TempFolder tmp;
    fs::path root = tmp.path() / "support";
    fs::path bundle = tmp.path() / "source/Test Helper.app";
    fs::path target = root / "com.norvi.test/PanelDaemon/Test Helper.app";

    Fixture() {
        fs::create_directories(root);
        writeFile(bundle / "helperd", "new daemon");
        writeFile(bundle / "Resources/model.bin", "new model");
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
    PanelHelperSelfInstall::install(f.bundle, testPaths, f.root);
    EXPECT_EQ(listing(f.target), listing(f.bundle));
    EXPECT_EQ(readFile(f.target / "helperd"), "new daemon");
    EXPECT_EQ(kadro::testing::fileMode(f.root / "com.norvi.test"), 0700u);
    EXPECT_EQ(kadro::testing::fileMode(f.target.parent_path()), 0700u);
    EXPECT_FALSE(hasStagingFolder(f.target.parent_path()));
}

TEST(PanelHelperSelfInstall, ReplacesAnOlderCopyWhole) {
    Fixture f;
    writeFile(f.target / "helperd", "old daemon");
    writeFile(f.target / "obsolete.txt", "gone");
    writeFile(f.target.parent_path() / ".replacement-LEFTOVER-Test Helper.app/x", "from a killed run");
    PanelHelperSelfInstall::install(f.bundle, testPaths, f.root);
    EXPECT_EQ(listing(f.target), listing(f.bundle));
    EXPECT_EQ(readFile(f.target / "Resources/model.bin"), "new model");
    // Only the earlier run's leftover remains beside it.
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(f.target.parent_path()))
        beside.push_back(e.path().filename());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{".replacement-LEFTOVER-Test Helper.app", "Test Helper.app"}));
}

TEST(PanelHelperSelfInstall, AlreadyInPlaceChangesNothing) {
    Fixture f;
    writeFile(f.target / "helperd", "installed");
    for (const fs::path& same :
         {f.target, fs::path(f.target.string() + "/"), f.target / "." / ".." / f.target.filename()}) {
        PanelHelperSelfInstall::install(same, testPaths, f.root);
        EXPECT_EQ(readFile(f.target / "helperd"), "installed");
        EXPECT_EQ(listing(f.target.parent_path()),
                  (std::vector<std::string>{"Test Helper.app", "Test Helper.app/helperd"}));
    }
}

TEST(PanelHelperSelfInstall, FailuresLeaveTheInstallLocationAlone) {
    Fixture f;
    writeFile(f.target, "a plain file");
    try {
        PanelHelperSelfInstall::install(f.bundle, testPaths, f.root);
        FAIL();
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_exists);
    }
    EXPECT_EQ(readFile(f.target), "a plain file");
    EXPECT_FALSE(hasStagingFolder(f.target.parent_path()));

    // A copy that fails part-way (a FIFO cannot be copied) leaves the older copy as it was.
    fs::remove(f.target);
    writeFile(f.target / "helperd", "old daemon");
    ASSERT_EQ(::mkfifo((f.bundle / "zz-pipe").c_str(), 0600), 0);
    EXPECT_THROW(PanelHelperSelfInstall::install(f.bundle, testPaths, f.root), fs::filesystem_error);
    EXPECT_EQ(listing(f.target), (std::vector<std::string>{"helperd"}));
    EXPECT_EQ(readFile(f.target / "helperd"), "old daemon");
    EXPECT_FALSE(hasStagingFolder(f.target.parent_path()));
}

TEST(PanelHelperSelfInstall, UnsafeRootFailsBeforeTouchingTheDisk) {
    Fixture f;
    const fs::path outside = f.tmp.path() / "outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, f.root / "com.norvi.test");
    EXPECT_THROW(PanelHelperSelfInstall::install(f.bundle, testPaths, f.root), QuillonWireError);
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST(PanelHelperSelfInstall, HelperProcessExitStatuses) {
    Fixture f;
    const fs::path program = f.bundle / "helperd";
    fs::copy_file(kadro::testing::build::selfInstallHelper, program, fs::copy_options::overwrite_existing);
    EXPECT_EQ(runHelper(program, {}, f.root), 2); // without the switch it does nothing
    EXPECT_FALSE(fs::exists(f.target));

    EXPECT_EQ(runHelper(program, {"--verbose", "--quillon-install-self"}, f.root),
              PanelHelperSelfInstall::succeeded);
    EXPECT_EQ(listing(f.target), listing(f.bundle));
    // Run from its installed copy, it is already in place.
    EXPECT_EQ(runHelper(f.target / "helperd", {"--quillon-install-self"}, f.root), 0);

    fs::remove_all(f.target);
    writeFile(f.target, "in the way");
    EXPECT_EQ(runHelper(program, {"--quillon-install-self"}, f.root), PanelHelperSelfInstall::failed);
    EXPECT_EQ(readFile(f.target), "in the way");
}
