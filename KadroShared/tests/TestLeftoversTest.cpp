// A test program killed mid-way leaves nothing behind: not the stand-in it started as a child, not a
// program it started from inside its scratch folder in a session of its own (as the panel starts the
// daemon it installed there), not the folder.
#include "KadroShared/Testing/ChildProcess.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <thread>

namespace kadro::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* reportVariable = "KADRO_LEFTOVERS_REPORT";

// Whether `pid` still runs (a zombie no longer does: only its parent's reaping is left).
bool runs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Waits for `done`, at most `bound`; whether it came.
bool within(std::chrono::seconds bound, const std::function<bool()>& done) {
    return waitUntil(done, bound, 10ms);
}

// Run only by the test below, in a program of its own: makes a scratch folder with a file in it, a
// child, and a program copied into the folder started in a new session; writes the folder and the two
// process ids to the report file, then waits to be killed.
TEST(TestLeftovers, DISABLED_HoldsAFolderAndTwoProgramsUntilKilled) {
    const char* report = std::getenv(reportVariable);
    ASSERT_NE(report, nullptr);
    ScratchFolder folder;
    ScratchFolder::write(folder / "data" / "big.bin", std::string(1 << 20, 'x'));
    ChildProcess standIn("/bin/sleep", {"600"});
    ASSERT_TRUE(standIn.running());
    fs::copy_file("/bin/sleep", folder / "daemon");
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string program = (folder / "daemon").string(), duration = "600";
    char* argv[] = {program.data(), duration.data(), nullptr};
    pid_t daemon = 0;
    ASSERT_EQ(::posix_spawn(&daemon, program.c_str(), nullptr, &attributes, argv, environ), 0);
    ::posix_spawnattr_destroy(&attributes);
    // The stand-in's pid: ChildProcess keeps it to itself, so it is found among this process's children.
    pid_t standInPid = 0;
    std::ifstream children(fs::path("/proc/self/task") / std::to_string(::getpid()) / "children");
    for (pid_t child = 0; children >> child;) {
        std::error_code ec;
        if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe", ec) == fs::canonical("/bin/sleep")) standInPid = child;
    }
    ASSERT_GT(standInPid, 0);
    const auto partial = fs::path(report).string() + ".partial";
    std::ofstream(partial) << folder.path().string() << "\n" << standInPid << "\n" << daemon << "\n";
    fs::rename(partial, report);
    for (;;) ::pause();
}

TEST(TestLeftovers, AKilledTestProgramLeavesNoProcessAndNoFolder) {
    ScratchFolder root;
    const auto report = root / "held.txt";
    std::optional<ChildProcess> program;
    {
        // The held program's temporary root is this test's folder, where nothing else is made.
        ScopedEnvironment temporary("TMPDIR", root.path().c_str());
        ScopedEnvironment reportPath(reportVariable, report.c_str());
        program.emplace(fs::read_symlink("/proc/self/exe").string(),
                        std::vector<std::string>{"--gtest_filter=TestLeftovers.DISABLED_HoldsAFolderAndTwoProgramsUntilKilled",
                                                 "--gtest_also_run_disabled_tests"},
                        ChildStreams{.output = root / "held.out", .errors = root / "held.err"});
    }
    ASSERT_TRUE(within(60s, [&] { return fs::exists(report) || !program->running(); }))
        << ScratchFolder::contents(root / "held.err");
    std::ifstream said(report);
    std::string folder;
    pid_t standIn = 0, daemon = 0;
    said >> folder >> standIn >> daemon;
    ASSERT_TRUE(said) << ScratchFolder::contents(root / "held.out");
    EXPECT_TRUE(folder.starts_with(root.path().string() + "/kadro-run-")) << folder;
    EXPECT_TRUE(fs::exists(fs::path(folder) / "data" / "big.bin"));
    EXPECT_TRUE(runs(standIn));
    EXPECT_TRUE(runs(daemon));

    program->stop(SIGKILL);
    EXPECT_TRUE(within(30s, [&] { return !runs(standIn); })) << "the stand-in outlived its test";
    EXPECT_TRUE(within(30s, [&] { return !runs(daemon); })) << "the program in the folder outlived its test";
    const auto leftovers = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root.path()))
            if (entry.path().filename().string().starts_with("kadro-run-")) names.push_back(entry.path().string());
        return names;
    };
    EXPECT_TRUE(within(30s, [&] { return leftovers().empty(); })) << ::testing::PrintToString(leftovers());
}

} // namespace
} // namespace kadro::testing
