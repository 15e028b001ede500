#pragma once
// Test-only: `executor` is the main executor while the guard lives; then the one installed before it
// is again (with none before, the guard's stays installed).
#include "KadroShared/Core/Async/MainExecutor.h"

#include <optional>
#include <stdexcept>

namespace kadro::testing {

class ScopedMainExecutor {
public:
    explicit ScopedMainExecutor(Executor executor) : previous_(installed()) {
        MainExecutor::install(std::move(executor));
    }
    ~ScopedMainExecutor() {
        if (previous_) MainExecutor::install(*previous_);
    }
    ScopedMainExecutor(const ScopedMainExecutor&) = delete;
    ScopedMainExecutor& operator=(const ScopedMainExecutor&) = delete;

private:
    static std::optional<Executor> installed() {
        try {
            return MainExecutor::get();
        } catch (const std::logic_error&) {
            return std::nullopt;
        }
    }

    std::optional<Executor> previous_;
};

} // namespace kadro::testing
