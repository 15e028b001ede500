#pragma once
// Test-only: a program run as a child with posix_spawn, its standard output and error sent to files,
// waited for with a bound and stopped by a signal; killed and reaped when dropped.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace kadro::testing {

// Where a child's streams go; an empty path leaves the stream to the test's own.
struct ChildStreams {
    std::filesystem::path output{};
    std::filesystem::path errors{};
    bool appendErrors = false;
};

class ChildProcess {
public:
    using Streams = ChildStreams;

    // Starts `program` with `arguments`, with `environment` in place of the test's when given.
    ChildProcess(const std::string& program, std::vector<std::string> arguments, const Streams& streams = {},
                 const std::optional<std::map<std::string, std::string>>& environment = std::nullopt) {
        std::vector<std::string> argumentTexts{program};
        argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environmentTexts;
        if (environment)
            for (const auto& [name, value] : *environment)
                environmentTexts.push_back(name + "=" + value);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        if (!streams.output.empty())
            ::posix_spawn_file_actions_addopen(&actions, 1, streams.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!streams.errors.empty())
            ::posix_spawn_file_actions_addopen(&actions, 2, streams.errors.c_str(),
                                               O_WRONLY | O_CREAT | (streams.appendErrors ? O_APPEND : O_TRUNC), 0600);
        const auto argv = pointers(argumentTexts);
        const auto envp = environment ? pointers(environmentTexts) : std::vector<char*>{};
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(),
                          environment ? envp.data() : environ) != 0)
            pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() { stop(SIGKILL); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0 || status_.has_value(); }

    // Whether the child still runs; notes its status once it ended.
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        ended(status);
        return false;
    }

    // The exit status once the child ends within `wait` (-1 when a signal ended it); none while it runs.
    std::optional<int> exitStatus(std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return status_;
    }

    void signal(int number) const {
        if (pid_ > 0) ::kill(pid_, number);
    }

    // Sends `number` to a child that still runs and waits until it ends.
    void stop(int number = SIGKILL) {
        if (!running()) return;
        ::kill(pid_, number);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ended(status);
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (auto& text : texts)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

    void ended(int status) {
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
};

} // namespace kadro::testing
