#pragma once
#include "KadroShared/Core/Async/Executor.h"

#include <string_view>

namespace kadro {

// The executor of the main thread: the daemon's main io_context, or the panel's executor that posts to
// the GUI thread. The composition root installs it from the main thread before anything uses it.
class MainExecutor {
public:
    // Records `executor` as the main executor and the calling thread as the main thread.
    static void install(Executor executor);
    // Throws std::logic_error before `install`.
    static Executor get();
    static bool isCurrent() noexcept;
    // For code bound to main: throws std::logic_error naming `what` when called from another thread.
    static void require(std::string_view what);
};

} // namespace kadro
