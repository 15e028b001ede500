#include "KadroShared/Core/Async/HelperProcess.h"

#include "KadroShared/Core/Utils/UTF8.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/WithTimeout.h"

#include <array>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kadro {

namespace {

using namespace asio::experimental::awaitable_operators;
using Pipe = asio::posix::stream_descriptor;

// A file descriptor closed when dropped unless released.
class OwnedFd {
public:
    explicit OwnedFd(int fd = -1) : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd_(other.release()) {}
    OwnedFd& operator=(OwnedFd&&) = delete;
    ~OwnedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// One captured output stream, bounded by HelperProcess::outputLimit.
struct Capture {
    std::string bytes;
    bool truncated = false;

    void append(const char* data, std::size_t size) {
        const std::size_t room = HelperProcess::outputLimit - bytes.size();
        if (size > room) truncated = true;
        bytes.append(data, std::min(size, room));
    }
};

// A started tool. Lives on one strand: the readers, the exit watch and the supervisor share it there.
struct Child {
    Child(const Executor& executor, pid_t id, OwnedFd out, OwnedFd err, OwnedFd exitFd)
        : pid(id), stdoutPipe(executor, out.release()), stderrPipe(executor, err.release()) {
        if (exitFd.get() >= 0) exitWatch.emplace(executor, exitFd.release());
    }

    pid_t pid;
    Pipe stdoutPipe;
    Pipe stderrPipe;
    std::optional<Pipe> exitWatch; // the pidfd, when the kernel has them
    bool ended = false;            // the tool is gone: readers take what is left and stop
    Capture stdoutData;
    Capture stderrData;
};

void requireLaunchable(const std::filesystem::path& executable) {
    if (executable.empty()) throw HelperProcessError::notLaunchable("/");
    struct stat info {};
    if (::stat(executable.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(executable.c_str(), X_OK) != 0)
        throw HelperProcessError::notLaunchable(executable);
}

void requireText(const std::string& text, const char* what) {
    if (text.find('\0') != std::string::npos) throw std::invalid_argument(std::string(what) + " holds NUL");
}

// The pidfd of `pid`, or -1 when this kernel has none.
OwnedFd openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return OwnedFd(static_cast<int>(fd));
    }
#endif
    (void)pid;
    return OwnedFd();
}

// posix_spawn with standard input on the null device and the two pipes as standard output and error;
// signal mask and dispositions are reset for the tool.
pid_t spawnTool(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& environment, int stdoutFd, int stderrFd) {
    std::vector<std::string> envText;
    for (const auto& [name, value] : environment)
        envText.push_back(name + "=" + value);
    std::vector<char*> argv{const_cast<char*>(executable.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : envText)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (failed) throw HelperProcessError::notLaunchable(executable);
    return pid;
}

std::array<OwnedFd, 2> makePipe(const std::filesystem::path& executable) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw HelperProcessError::notLaunchable(executable);
    // A larger pipe means fewer wake-ups for chatty tools; the default size is fine when refused.
    ::fcntl(fds[0], F_SETPIPE_SZ, 1024 * 1024);
    return {OwnedFd(fds[0]), OwnedFd(fds[1])};
}

// Whether the tool has ended, without reaping it.
bool hasEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid != 0;
}

// Reaps the ended tool: its exit code, or the number of the signal that ended it.
std::int32_t reap(pid_t pid) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED) != 0 && errno == EINTR) {
    }
    return info.si_status;
}

// Returns when the tool has ended; throws operation_aborted when cancelled.
asio::awaitable<void> waitForEnd(Child& child) {
    if (child.exitWatch) {
        co_await child.exitWatch->async_wait(Pipe::wait_read, asio::use_awaitable);
        co_return;
    }
    // No pidfd on this kernel: look again after growing pauses.
    Duration pause = std::chrono::milliseconds(1);
    while (!hasEnded(child.pid)) {
        asio::steady_timer timer(co_await asio::this_coro::executor, pause);
        co_await timer.async_wait(asio::use_awaitable);
        pause = std::min<Duration>(pause * 2, std::chrono::milliseconds(50));
    }
}

// Waits for the tool to end whatever cancellations arrive meanwhile.
asio::awaitable<void> waitForEndRegardless(Child& child) {
    while (!hasEnded(child.pid)) {
        try {
            co_await waitForEnd(child);
        } catch (const std::system_error&) {
        }
    }
}

// The tool's exit status, or nothing when the time-out or a cancellation came first and it was killed.
// Either way the tool is reaped and the readers are told to finish.
asio::awaitable<std::optional<std::int32_t>> superviseExit(Child& child, Clock& clock, Duration timeout) {
    co_await asio::this_coro::throw_if_cancelled(false);
    bool exited = false;
    if (!isCancelled(co_await asio::this_coro::cancellation_state)) {
        auto ended = waitForEnd(child);
        try {
            exited = co_await withTimeout(clock, timeout, std::move(ended));
        } catch (const std::system_error&) {
            // Cancelled, or the watch failed: the tool is killed below unless it has ended.
        }
    }
    if (!exited) {
        if (!hasEnded(child.pid)) ::kill(child.pid, SIGKILL);
        co_await waitForEndRegardless(child);
    }
    const std::int32_t status = reap(child.pid);
    child.ended = true;
    child.stdoutPipe.cancel();
    child.stderrPipe.cancel();
    if (!exited) co_return std::nullopt;
    co_return status;
}

// Reads one stream to its end, or, once the tool has ended, to the end of what is in the pipe (a
// descendant that still holds the pipe open is not waited for). Reads go on without waiting while data
// is there, and give the executor a turn every few reads.
asio::awaitable<void> readAll(Pipe& pipe, Capture& capture, const Child& child) {
    constexpr int readsPerTurn = 16;
    std::vector<char> buffer(256 * 1024);
    std::error_code error;
    pipe.non_blocking(true, error);
    bool waiting = !error;
    for (int reads = 0;; ++reads) {
        const std::size_t size = pipe.read_some(asio::buffer(buffer), error);
        capture.append(buffer.data(), size);
        const bool empty = error == asio::error::would_block;
        if (error && !empty) co_return; // end of file, or the pipe failed
        if (empty && (child.ended || !waiting)) co_return;
        if (!empty && reads < readsPerTurn) continue;
        reads = 0;
        auto [waitError] =
            co_await pipe.async_wait(Pipe::wait_read, asio::experimental::as_tuple(asio::use_awaitable));
        // Cancelled (the tool ended, or the run was cancelled): take what is in the pipe, then stop.
        if (waitError) waiting = false;
    }
}

asio::awaitable<HelperProcess::Outcome> supervise(std::shared_ptr<Child> child, std::shared_ptr<Clock> clock,
                                                  Duration timeout) {
    co_await asio::this_coro::throw_if_cancelled(false);
    const auto status = co_await (superviseExit(*child, *clock, timeout) &&
                                  readAll(child->stdoutPipe, child->stdoutData, *child) &&
                                  readAll(child->stderrPipe, child->stderrData, *child));
    if (!status) {
        // Killed: by the caller's cancellation, which is no time-out, or at the time-out.
        if (isCancelled(co_await asio::this_coro::cancellation_state))
            throw std::system_error(asio::error::operation_aborted, "helper run cancelled");
        co_return HelperProcess::TimedOut{};
    }
    co_return HelperProcess::Exited{*status, UTF8::repaired(std::move(child->stdoutData.bytes)),
                                    UTF8::repaired(std::move(child->stderrData.bytes)),
                                    child->stdoutData.truncated, child->stderrData.truncated};
}

} // namespace

HelperProcess::HelperProcess(std::filesystem::path executable, std::vector<std::string> arguments,
                             std::map<std::string, std::string> environment, std::shared_ptr<Clock> clock)
    : executable_(std::move(executable)), arguments_(std::move(arguments)),
      environment_(std::move(environment)), clock_(std::move(clock)) {
    requireText(executable_.native(), "executable path");
    for (const auto& argument : arguments_)
        requireText(argument, "argument");
    for (const auto& [name, value] : environment_) {
        if (name.empty() || name.find('=') != std::string::npos)
            throw std::invalid_argument("environment variable name \"" + name + "\" is empty or holds \"=\"");
        requireText(name, "environment variable name");
        requireText(value, "environment variable value");
    }
}

asio::awaitable<HelperProcess::Outcome> HelperProcess::run(Duration timeout) {
    if (started_) throw std::logic_error("a HelperProcess runs once");
    started_ = true;
    requireLaunchable(executable_);
    const Strand strand = asio::make_strand(co_await asio::this_coro::executor);
    auto [stdoutRead, stdoutWrite] = makePipe(executable_);
    auto [stderrRead, stderrWrite] = makePipe(executable_);
    const pid_t pid = spawnTool(executable_, arguments_, environment_, stdoutWrite.get(), stderrWrite.get());
    ::close(stdoutWrite.release());
    ::close(stderrWrite.release());
    auto child =
        std::make_shared<Child>(strand, pid, std::move(stdoutRead), std::move(stderrRead), openPidfd(pid));
    // No suspension since the caller awaited this, so nothing can interrupt between the launch and the
    // supervision that reaps the tool.
    co_return co_await isolated(strand, supervise(child, clock_, timeout));
}

} // namespace kadro
