/*
 * Starts a child with posix_spawn and collects its exit status exactly through waitpid, with a
 * pidfd serving only as a wake-up signal. spawn creates the object, and then either waitForExit,
 * with killAndReap after a timeout, or reapWhenExited takes care of the child. The reaped_ flag
 * ties these together: once it is set, the pid is not used for waiting or killing again, because
 * the system may give it to another process.
 */
#include "NorviQuillonKit/Quillon/PanelHelperProcess.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"

#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Async/WithTimeout.h"

#include <algorithm>
#include <asio/experimental/as_tuple.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace quillon {

namespace {

using PidfdWatch = asio::posix::stream_descriptor;

// Used only where no pidfd could be opened.
constexpr kadro::Duration helperProcessPollInterval = std::chrono::milliseconds(50);

// Spawn attributes and file actions, released however the spawn ends.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    // Descriptors 0 to 2 are opened on /dev/null first, then everything from 3 upwards is closed
    // in the child.
    explicit SpawnSetup(bool newSession) {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        // Blocked and ignored signals survive an exec, so the child gets an empty mask and default
        // handling for all signals.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        ::posix_spawnattr_setsigmask(&attributes, &none);
        ::posix_spawnattr_setsigdefault(&attributes, &all);
        // The mask and default set count only while their flag bits are set. The attribute hook
        // runs later, so a hook that sets flags must keep these.
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (newSession) flags |= POSIX_SPAWN_SETSID;
        ::posix_spawnattr_setflags(&attributes, flags);
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    // A copy would destroy the same spawn objects twice.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Waits until the pidfd reads ready (the child ended); errors, cancellation included, end the wait too.
asio::awaitable<void> pidfdReady(int pidfd) {
    const auto executor = co_await asio::this_coro::executor;
    // The stream descriptor closes what it holds, so it gets a duplicate and the caller's pidfd
    // stays open for further waits.
    PidfdWatch watch(executor, ::dup(pidfd));
    // as_tuple delivers errors as a value, which is dropped here; callers must ask waitpid whether
    // the child really ended.
    co_await watch.async_wait(PidfdWatch::wait_read, asio::experimental::as_tuple(asio::use_awaitable));
}

asio::awaitable<void> reapLoop(PanelHelperProcess process) {
    co_await process.waitForExitWithoutDeadline();
}

} // namespace

PanelHelperProcess PanelHelperProcess::spawn(const std::filesystem::path& executable,
                                             const std::vector<std::string>& arguments, bool newSession,
                                             const AttributeHook& adjustAttributes) {
    // The pointers borrow from executable and arguments, which outlive the call. One argument
    // gives {path, argument, nullptr}.
    std::vector<char*> argv{const_cast<char*>(executable.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    SpawnSetup setup(newSession);
    if (adjustAttributes) adjustAttributes(setup.attributes);
    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, executable.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    // posix_spawn returns the error number instead of setting errno.
    if (failed != 0) throw QuillonError::spawnFailed(failed);
    // A child that has already exited keeps its pid until it is reaped, so the pidfd still refers
    // to it. A result of -1 is kept and selects polling in waitForExit.
    return PanelHelperProcess(pid, ::pidfd_open(pid, 0));
}

// The source is left with no pidfd and marked reaped, so its destructor closes nothing and its
// reap and kill calls do nothing.
PanelHelperProcess::PanelHelperProcess(PanelHelperProcess&& other) noexcept
    : pid_(other.pid_), pidfd_(std::exchange(other.pidfd_, -1)), reaped_(std::exchange(other.reaped_, true)) {
}

PanelHelperProcess::~PanelHelperProcess() {
    if (pidfd_ >= 0) ::close(pidfd_);
}

// An empty result can mean still running, interrupted by a signal, or reaped before. An error such
// as ECHILD, when the child was collected elsewhere, is thrown.
std::optional<int> PanelHelperProcess::reapIfEnded() {
    if (reaped_) return std::nullopt;
    int status = 0;
    const pid_t result = ::waitpid(pid_, &status, WNOHANG);
    if (result == pid_) {
        reaped_ = true;
        return status;
    }
    if (result < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    return std::nullopt;
}

asio::awaitable<std::optional<int>> PanelHelperProcess::waitForExit(kadro::Clock& clock,
                                                                    kadro::Duration timeout) {
    co_await asio::this_coro::reset_cancellation_state(asio::disable_cancellation());
    // The deadline is fixed once, so early wake-ups do not extend it: with 30 s allowed and a
    // wake-up after 12 s, the next wait is at most 18 s.
    const kadro::Duration deadline = clock.now() + timeout;
    while (true) {
        // The child is checked before the clock, so an exit is reported even with a timeout of
        // zero. The test is for presence, so a status of 0 counts as ended.
        if (auto status = reapIfEnded()) co_return status;
        const kadro::Duration now = clock.now();
        if (now >= deadline) co_return std::nullopt;
        if (pidfd_ >= 0) {
            // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
            auto exited = kadro::withTimeout(clock, deadline - now, pidfdReady(pidfd_));
            co_await std::move(exited);
        } else {
            // With 20 ms left the pause is 20 ms, not 50.
            auto pause = clock.sleep(std::min(helperProcessPollInterval, deadline - now));
            co_await std::move(pause);
        }
    }
}

asio::awaitable<void> PanelHelperProcess::waitForExitWithoutDeadline() {
    if (pidfd_ < 0) co_return; // nothing to watch on this kernel
    try {
        while (!reapIfEnded()) {
            auto exited = pidfdReady(pidfd_);
            co_await std::move(exited);
        }
    } catch (const std::system_error&) {
        // Reaped elsewhere: nothing left to do.
    }
}

void PanelHelperProcess::killAndReap() {
    if (reaped_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught, so this wait is normally short; only an interruption by a signal
    // repeats it.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

void PanelHelperProcess::reapWhenExited(PanelHelperProcess process, kadro::Executor executor) {
    // The coroutine's frame takes over the process object and closes its pidfd when the watch
    // ends.
    kadro::spawn(executor, reapLoop(std::move(process)), "helper reap watch");
}

} // namespace quillon
