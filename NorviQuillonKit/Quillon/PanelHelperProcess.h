#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <vector>

namespace quillon {

// A child process of the helper's: started directly (no shell, no search path) with this process's
// environment, its standard streams on /dev/null, no other descriptor of this process, and default
// signal mask and dispositions. Its exit is watched through a pidfd.
class PanelHelperProcess {
public:
    // Last touches to the spawn attributes before the start.
    using AttributeHook = std::function<void(posix_spawnattr_t&)>;

    // `arguments` follow the program's own path. `newSession` makes the child a session leader.
    // Throws QuillonError::spawnFailed with the system's error number.
    static PanelHelperProcess spawn(const std::filesystem::path& executable,
                                    const std::vector<std::string>& arguments, bool newSession,
                                    const AttributeHook& adjustAttributes = {});

    PanelHelperProcess(PanelHelperProcess&& other) noexcept;
    PanelHelperProcess& operator=(PanelHelperProcess&&) = delete;
    PanelHelperProcess(const PanelHelperProcess&) = delete;
    ~PanelHelperProcess(); // closes the pidfd; never waits

    std::int32_t pid() const { return pid_; }

    // The raw wait status once the child has ended (it is reaped then), or none when `timeout` on
    // `clock` passes first. Cancellation of the caller is ignored.
    asio::awaitable<std::optional<int>> waitForExit(kadro::Clock& clock, kadro::Duration timeout);

    // Waits however long it takes for the child to end, and reaps it (nothing without a pidfd).
    asio::awaitable<void> waitForExitWithoutDeadline();

    // Sends SIGKILL and waits (blocking) until the child is reaped.
    void killAndReap();

    // Hands the child to a watch on `executor` that reaps it whenever it exits.
    static void reapWhenExited(PanelHelperProcess process, kadro::Executor executor);

private:
    PanelHelperProcess(std::int32_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}

    std::optional<int> reapIfEnded();

    std::int32_t pid_ = -1;
    int pidfd_ = -1; // -1 when the kernel has no pidfds
    bool reaped_ = false;
};

} // namespace quillon
