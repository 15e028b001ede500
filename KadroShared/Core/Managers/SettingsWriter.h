#pragma once
// Writing the settings files away from the main thread.
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Coding/Coding.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace kadro {

// Writes settings files one after another on a worker (the atomic write ends with an fsync, which
// must not hold up the main thread) and publishes each outcome back on the main executor.
class SettingsWriter {
public:
    // Called on the main executor with the write's error, or null.
    using Done = std::function<void(std::exception_ptr)>;

    // The process's writer, on the shared worker pool.
    static SettingsWriter& shared();

    explicit SettingsWriter(Executor pool);

    // Queues `value` for `file`; writes happen in the order they were queued.
    void write(std::filesystem::path file, Json value, Done done);

    // A `Done` that logs a failure as "<owner>: could not save <name>: <reason>".
    static Done logFailure(std::string owner, std::string name);

    // Writes queued and not yet done (their outcome is posted to the main executor first).
    int pending() const { return pending_; }

private:
    Strand strand_;
    std::atomic<int> pending_{0};
};

} // namespace kadro
