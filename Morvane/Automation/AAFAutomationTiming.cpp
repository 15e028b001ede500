#include "Morvane/Automation/AAFAutomationTiming.h"

#include <cmath>

namespace morvane::AAFAutomationDecoding {

std::int64_t Timing::samples(double atNormalizedTime) const {
    const auto rate = static_cast<double>(sampleRate);
    const double scale = editRate > 0 && std::fabs(editRate - rate) > 1 ? rate / editRate : 1.0;
    const double x = std::round(atNormalizedTime * static_cast<double>(duration) * scale);
    if (!std::isfinite(x) || std::fabs(x) >= 9e18) return start;
    std::int64_t sum = 0;
    if (__builtin_add_overflow(start, static_cast<std::int64_t>(x), &sum)) return start;
    return sum;
}

} // namespace morvane::AAFAutomationDecoding
