#pragma once
#include "KadroShared/Core/Async/Clock.h"

#include <memory>

namespace kadro {

// The continuous monotonic clock (CLOCK_BOOTTIME), which keeps advancing while the computer sleeps.
// Readings count from boot; sleeps wait in the process's one timer queue of the same clock
// (BootTimerQueue), so they end on time after a suspend too.
class ContinuousClock final : public Clock {
public:
    static std::shared_ptr<ContinuousClock> shared();

    // A reading without an object, for code that only compares times.
    static Duration reading() noexcept;

    Duration now() const override { return reading(); }
    asio::awaitable<void> sleep(Duration duration) override;
};

} // namespace kadro
