#pragma once
// Test-only: a program run as a child, its standard output and error sent to files,
// waited for with a bound and stopped by a signal; killed and reaped when dropped.
#include "KadroShared/Testing/WaitUntil.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

    // Starts `program` with `arguments`, with `environment` in place of the test's when given. The child
    // is killed when the test program ends (PR_SET_PDEATHSIG), an abort or a kill included, so a stand-in
    // never outlives its test; it is made on the thread that will outlive it, the test's own.
    ChildProcess(const std::string& program, std::vector<std::string> arguments, const Streams& streams = {},
                 const std::optional<std::map<std::string, std::string>>& environment = std::nullopt) {
        std::vector<std::string> argumentTexts{program};
        argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environmentTexts;
        if (environment)
            for (const auto& [name, value] : *environment)
                environmentTexts.push_back(name + "=" + value);
        const auto argv = pointers(argumentTexts);
        const auto envp = environment ? pointers(environmentTexts) : std::vector<char*>{};
        spawn(program, argv.data(), environment ? envp.data() : environ, streams);
    }
    ~ChildProcess() { stop(SIGKILL); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0 || status_.has_value(); }
    pid_t pid() const { return pid_; }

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
        waitUntil([this] { return !running(); }, wait, std::chrono::milliseconds(10));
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
    // fork and exec, with only async-signal-safe calls in the child; a program that cannot be run
    // reports its errno through a close-on-exec pipe, so the child counts as not started.
    void spawn(const std::string& program, char* const* argv, char* const* envp, const Streams& streams) {
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0) return;
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report[0]);
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
            if (!redirect(streams.output, 1, O_TRUNC) ||
                !redirect(streams.errors, 2, streams.appendErrors ? O_APPEND : O_TRUNC)) {
                failed(report[1]);
            }
            ::execve(program.c_str(), argv, envp);
            failed(report[1]);
        }
        ::close(report[1]);
        if (pid_ < 0) {
            ::close(report[0]);
            return;
        }
        int error = 0;
        ssize_t got;
        while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        ::close(report[0]);
        if (got > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    static bool redirect(const std::filesystem::path& file, int stream, int mode) {
        if (file.empty()) return true;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | mode, 0600);
        return fd >= 0 && ::dup2(fd, stream) == stream && (fd == stream || ::close(fd) == 0);
    }
    [[noreturn]] static void failed(int report) {
        const int error = errno;
        [[maybe_unused]] const auto written = ::write(report, &error, sizeof error);
        ::_exit(127);
    }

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
