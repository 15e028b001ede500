#pragma once
#include "KadroShared/Core/Async/AsyncSemaphore.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace quillon {

// One gate per daemon socket for the whole process: the clients of one socket start its daemon one at
// a time, each holding the gate until it is connected or has given up; `launches` counts the starts.
struct PanelDaemonLaunchGate {
    kadro::AsyncSemaphore turn{1};
    std::atomic<std::uint64_t> launches{0};

    // The gate of `socket`, made on first use.
    static std::shared_ptr<PanelDaemonLaunchGate> of(const std::filesystem::path& socket);
};

} // namespace quillon
