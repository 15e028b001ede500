/*
 * Computes reconnect pauses from an attempt number without keeping a count itself, so the caller
 * supplies the number and restarts it. Both ways of building a backoff pass through the private
 * constructor, which checks the limits.
 */
#include "NorviQuillonKit/Quillon/PanelReconnectBackoff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace quillon {

namespace {
void requireValid(kadro::Duration base, kadro::Duration maximum) {
    if (base > kadro::Duration::zero() && maximum >= base) return;
    std::fputs("PanelReconnectBackoff needs base > 0 and maximum >= base\n", stderr);
    std::abort();
}

// A uniform value in the closed range 0 ... 1: an integer from 0 to 2^53 inclusive, times 2^-53.
double uniformUnit() {
    // One engine per thread lets concurrent callers draw without a lock.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<std::uint64_t> draw(0, std::uint64_t{1} << 53);
    return std::ldexp(static_cast<double>(draw(engine)), -53);
}
} // namespace

PanelReconnectBackoff::PanelReconnectBackoff(kadro::Duration base, kadro::Duration maximum)
    : PanelReconnectBackoff(base, maximum, uniformUnit) {}

PanelReconnectBackoff::PanelReconnectBackoff(kadro::Duration base, kadro::Duration maximum,
                                             std::function<double()> jitter)
    : base(base), maximum(maximum), jitter(std::move(jitter)) {
    requireValid(base, maximum);
}

PanelReconnectBackoff PanelReconnectBackoff::steady(kadro::Duration base, kadro::Duration maximum) {
    return PanelReconnectBackoff(base, maximum, [] { return 1.0; });
}

kadro::Duration PanelReconnectBackoff::delay(int attempt) const {
    kadro::Duration d = base;
    const int doublings = std::clamp(attempt, 0, 16);
    // Doubling stops once the maximum is reached, which limits growth before the cap. With base 1
    // s, maximum 5 s and attempt 3, the steps are 2, 4, 8, then capped to 5. A negative attempt
    // gives the base.
    for (int i = 0; i < doublings && d < maximum; ++i)
        d *= 2;
    d = std::min(d, maximum);
    // An empty jitter function counts as 1.
    const double factor = std::clamp(jitter ? jitter() : 1.0, 0.0, 1.0);
    return kadro::Duration(
        static_cast<kadro::Duration::rep>(std::round(static_cast<double>(d.count()) * factor)));
}

} // namespace quillon
