/*
 * Maps a normalised time to a sample position, falling back to the lane's start when the
 * arithmetic leaves the 64-bit range.
 */
#include "Morvane/Automation/AAFAutomationTiming.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <cmath>

namespace morvane::AAFAutomationDecoding {

std::int64_t Timing::samples(double atNormalizedTime) const {
    const auto rate = static_cast<double>(sampleRate);
    // At 48000 samples and 24 edit units a second the scale is 2000, so time 0.5 of 100 units lies
    // 100000 samples after `start`.
    const double scale = editRate > 0 && std::fabs(editRate - rate) > 1 ? rate / editRate : 1.0;
    const double x = std::round(atNormalizedTime * static_cast<double>(duration) * scale);
    // Must precede the cast, which is undefined for NaN or values outside 64 bits; 9e18 lies just
    // below that limit.
    if (!std::isfinite(x) || std::fabs(x) >= 9e18) return start;
    return kadro::checkedAdd(start, static_cast<std::int64_t>(x)).value_or(start);
}

} // namespace morvane::AAFAutomationDecoding
