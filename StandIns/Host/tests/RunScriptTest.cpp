// scripts/run offscreen, as a new user would start it: the stand-in and the host start, the panel starts
// the daemon from the bundle, and once it runs the user interrupts the script: nothing is left, no
// process of its folders and no folder.
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace standin {
namespace {

namespace fs = std::filesystem;
using kadro::testing::ScratchFolder;

// Processes whose program lies under `folder`.
std::vector<int> processesUnder(const fs::path& folder) {
    std::vector<int> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const auto name = entry.path().filename().string();
        // Process folders in /proc have purely numeric names; entries such as "self" or "meminfo"
        // are skipped, which also keeps stoi from throwing on them.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        // The link cannot be read for kernel threads, many processes of other users, or one that
        // has just ended. Such entries set `ec` and are passed over.
        const auto exe = fs::read_symlink(entry.path() / "exe", ec);
        if (!ec && exe.string().starts_with(folder.string())) found.push_back(std::stoi(name));
    }
    return found;
}

TEST(RunScript, StartsTheStandInAndTheHostAndLeavesNothingBehind) {
    ScratchFolder folder;
    const fs::path runtime = folder / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const fs::path out = folder / "run.out";
    const fs::path err = folder / "run.err";
    const std::string script = kadro::testing::build::runScript;
    const std::string buildDir = fs::path(kadro::testing::build::pluginBundle).parent_path().string();
    std::vector<std::string> arguments = {"/bin/bash", script, "--build", buildDir};
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    // The array must end in a null pointer. Its other entries point into the strings of
    // `arguments`, which therefore must not change before the spawn.
    argv.push_back(nullptr);
    // This is the child's whole environment, not an addition to the test's own: HOME and other
    // variables of the developer do not reach the script.
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime.string(), "QT_QPA_PLATFORM=offscreen",
                                            "QTWEBENGINE_DISABLE_SANDBOX=1", "KADRO_RUN_IDLE_S=2",
                                            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Output goes to files rather than pipes, so the script cannot block on a full pipe while the
    // loop below only polls.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so 0 is success.
    ASSERT_EQ(::posix_spawn(&pid, "/bin/bash", &actions, nullptr, argv.data(), envp.data()), 0);
    ::posix_spawn_file_actions_destroy(&actions);

    // While it runs: one private folder with the daemon installed into it. Once the daemon runs, the
    // script is interrupted as from the terminal; it stops everything and exits with 130.
    fs::path root;
    const auto started = std::chrono::steady_clock::now();
    bool daemonSeen = false;
    int status = 0;
    // With WNOHANG, 0 means still running. Once the script ends, this call reaps it and fills
    // `status`, so it must not be waited for again.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        std::error_code ec;
        // `root` keeps the path after the script deletes the folder, as the checks at the end need
        // it.
        for (const auto& entry : fs::directory_iterator(runtime, ec))
            if (entry.path().filename().string().starts_with("kadro-run.")) root = entry.path();
        // The flag makes the interrupt go out once. An empty `root` must be excluded, since every
        // program path starts with an empty prefix.
        if (!daemonSeen && !root.empty() && !processesUnder(root).empty()) {
            daemonSeen = true;
            ::kill(pid, SIGINT);
        }
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(180)) {
            ::kill(pid, SIGINT);
            ::waitpid(pid, &status, 0);
            FAIL() << "the daemon did not start within 180 s\n" << ScratchFolder::contents(err);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string errors = ScratchFolder::contents(err);
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    // 130 is the shell convention for an interrupt: 128 plus SIGINT's number, 2.
    EXPECT_EQ(WEXITSTATUS(status), 130) << errors;
    EXPECT_NE(errors.find("workstation stand-in on 127.0.0.1:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("services stand-in on http://127.0.0.1:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("sign in as user@example.com with the password "), std::string::npos) << errors;
    EXPECT_NE(errors.find("a stand-in for the plug-in host"), std::string::npos) << errors;
    // Without a folder seen, the check that it no longer exists would pass without proving
    // anything.
    ASSERT_FALSE(root.empty()) << errors;
    EXPECT_TRUE(daemonSeen) << errors;
    EXPECT_FALSE(fs::exists(root)) << errors;
    // Linux appends " (deleted)" to the link of a removed program, so the prefix still matches and
    // a survivor is found even though its folder is gone.
    EXPECT_TRUE(processesUnder(root).empty());
    EXPECT_EQ(errors.find("did not stop on its own"), std::string::npos) << errors;
}

} // namespace
} // namespace standin
