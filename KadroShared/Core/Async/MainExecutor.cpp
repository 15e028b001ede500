#include "KadroShared/Core/Async/MainExecutor.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace kadro {

namespace {

struct Installed {
    std::mutex mutex;
    std::optional<Executor> executor;
    std::atomic<std::thread::id> thread{};
};

Installed& installed() {
    static Installed instance;
    return instance;
}

} // namespace

void MainExecutor::install(Executor executor) {
    auto& main = installed();
    std::lock_guard lock(main.mutex);
    main.executor = std::move(executor);
    main.thread = std::this_thread::get_id();
}

Executor MainExecutor::get() {
    auto& main = installed();
    std::lock_guard lock(main.mutex);
    if (!main.executor) throw std::logic_error("main executor used before it was installed");
    return *main.executor;
}

bool MainExecutor::isCurrent() noexcept {
    const auto thread = installed().thread.load();
    return thread != std::thread::id() && thread == std::this_thread::get_id();
}

void MainExecutor::require(std::string_view what) {
    if (!isCurrent()) throw std::logic_error(std::string(what) + " must run on the main thread");
}

} // namespace kadro
