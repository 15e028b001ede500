#pragma once
// Test-only: the stand-in program run as a child, its standard output and error in files of a folder,
// found listening once it printed its port, and stopped by a signal.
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
#include <unistd.h>
#include <vector>

extern char** environ;

namespace standin::testing {

class StandInProgramProcess {
public:
    // Starts the program with `arguments`; its output goes to "{folder}/standin.out" and ".err".
    StandInProgramProcess(const std::filesystem::path& folder, std::vector<std::string> arguments)
        : out_(folder / "standin.out"), err_(folder / "standin.err") {
        std::string program = kadro::testing::build::standInProgram;
        std::vector<char*> argv{program.data()};
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~StandInProgramProcess() {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    StandInProgramProcess(const StandInProgramProcess&) = delete;
    StandInProgramProcess& operator=(const StandInProgramProcess&) = delete;

    // The scripting port once the program says it listens; none when it ended or took over 30 s.
    std::optional<std::uint16_t> port() {
        static constexpr std::string_view said = "listening on 127.0.0.1:";
        for (int i = 0; i < 3000 && pid_ > 0; ++i) {
            const auto text = output();
            if (const auto at = text.find(said);
                at != std::string::npos && text.find('\n', at) != std::string::npos)
                return static_cast<std::uint16_t>(std::stoi(text.substr(at + said.size())));
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                exited_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    void signal(int number) const {
        if (pid_ > 0) ::kill(pid_, number);
    }

    // The exit status once the program ends by itself within `wait`; -1 after a signal.
    std::optional<int> exitStatus(std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        for (auto waited = std::chrono::milliseconds(0); pid_ > 0 && waited < wait;
             waited += std::chrono::milliseconds(10)) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                exited_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return exited_;
    }

    std::string output() const { return kadro::testing::ScratchFolder::contents(out_); }
    std::string errors() const { return kadro::testing::ScratchFolder::contents(err_); }

private:
    std::filesystem::path out_;
    std::filesystem::path err_;
    pid_t pid_ = -1;
    std::optional<int> exited_;
};

} // namespace standin::testing
