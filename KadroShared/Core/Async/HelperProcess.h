#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/HelperProcessError.h"

#include <asio/awaitable.hpp>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kadro {

// Runs an external tool once with a time-out and captures everything it writes. The tool is started
// directly (no shell, no search path) with exactly the given environment; its standard input is the
// null device. Both output streams are read while it runs, so a tool writing more than a pipe holds
// never blocks.
class HelperProcess {
public:
    // Each output stream keeps at most this many bytes; the tool's further output is read and dropped.
    static constexpr std::size_t outputLimit = 64 * 1024 * 1024;

    // The tool ended by itself. `status` is its exit code, or the number of the signal that ended it.
    // Output that is not valid UTF-8 has U+FFFD in place of each invalid sequence.
    struct Exited {
        std::int32_t status = 0;
        std::string stdout;
        std::string stderr;
        // The stream passed `outputLimit`; the text holds its first `outputLimit` bytes.
        bool stdoutTruncated = false;
        bool stderrTruncated = false;
        bool operator==(const Exited&) const = default;
    };
    // The time-out passed first: the tool was killed.
    struct TimedOut {
        bool operator==(const TimedOut&) const = default;
    };
    using Outcome = std::variant<Exited, TimedOut>;

    // `arguments` follow the tool's own name; `environment` is the tool's whole environment. Throws
    // std::invalid_argument for a variable name that is empty or holds "=", or text holding NUL.
    HelperProcess(std::filesystem::path executable, std::vector<std::string> arguments,
                  std::map<std::string, std::string> environment,
                  std::shared_ptr<Clock> clock = ContinuousClock::shared());
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Starts the tool and waits for it to end or for `timeout` on the clock; at the time-out the tool is
    // killed with SIGKILL and reaped before this returns `TimedOut`. When the awaiting coroutine is
    // cancelled the tool is killed and reaped the same way, then this throws operation_aborted. Throws HelperProcessError::notLaunchable, starting nothing, when no file
    // executable by this user is at the path, and when the system refuses the launch. Runs once.
    asio::awaitable<Outcome> run(Duration timeout);

private:
    std::filesystem::path executable_;
    std::vector<std::string> arguments_;
    std::map<std::string, std::string> environment_;
    std::shared_ptr<Clock> clock_;
    bool started_ = false;
};

} // namespace kadro
