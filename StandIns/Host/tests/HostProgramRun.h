#pragma once
// Test-only: kadro-host run as a child with the test's environment, its standard error in a file of
// the test's folder, waited for with a generous bound.
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace standin::testing {

struct HostProgramRun {
    std::optional<int> exitStatus; // none: killed after the bound
    std::string errors;

    static HostProgramRun run(const std::filesystem::path& folder, std::vector<std::string> arguments,
                              std::chrono::seconds bound = std::chrono::seconds(120)) {
        const auto err = folder / "kadro-host.err";
        std::string program = kadro::testing::build::hostProgram;
        std::vector<char*> argv{program.data()};
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        HostProgramRun result;
        const bool spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
        ::posix_spawn_file_actions_destroy(&actions);
        if (!spawned) return result;
        const auto end = std::chrono::steady_clock::now() + bound;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                result.errors = kadro::testing::ScratchFolder::contents(err);
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
        result.errors = kadro::testing::ScratchFolder::contents(err);
        return result;
    }

    bool said(const std::string& text) const { return errors.find(text) != std::string::npos; }
};

} // namespace standin::testing
