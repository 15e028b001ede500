#pragma once
#include "KadroShared/Core/Async/Clock.h"

#include <functional>

namespace quillon {

// Pauses between dial attempts: `base` doubling per attempt up to `maximum`, times a jitter factor
// clamped to 0 ... 1.
struct PanelReconnectBackoff {
    kadro::Duration base;
    kadro::Duration maximum;
    std::function<double()> jitter; // thread-safe

    // Random jitter, uniform over 0 ... 1. Requires base > 0 and maximum >= base (else terminates).
    PanelReconnectBackoff(kadro::Duration base, kadro::Duration maximum);
    // Jitter 1: the pauses are exactly base, 2 base, 4 base ... capped at maximum.
    static PanelReconnectBackoff steady(kadro::Duration base, kadro::Duration maximum);

    // The pause before attempt `attempt` (0 is the first attempt after the helper start).
    kadro::Duration delay(int attempt) const;

private:
    PanelReconnectBackoff(kadro::Duration base, kadro::Duration maximum, std::function<double()> jitter);
};

} // namespace quillon
