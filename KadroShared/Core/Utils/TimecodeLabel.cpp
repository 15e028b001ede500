/*
 * Gives labels their text and sample conversions by delegating to TimecodeText and TimecodeClock,
 * adding a fallback rate and a clamp on the way to samples.
 */
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeText.h"

#include <cmath>

namespace kadro {
namespace {

std::int64_t clampBound(std::int64_t sampleRate) {
    return checkedMul(sampleRate, std::int64_t{24 * 3600}).value_or(INT64_MAX);
}

} // namespace

std::optional<TimecodeLabel> TimecodeLabel::parsing(std::string_view text) {
    return TimecodeText::read(text);
}

std::string TimecodeLabel::formatted() const {
    return TimecodeText::written(*this);
}

std::int64_t TimecodeLabel::samples(std::int64_t sampleRate, double frameRate,
                                   std::optional<std::int64_t> bound) const {
    // Negating the comparison catches NaN too, because every comparison with NaN is false.
    if (!(frameRate > 0) || !std::isfinite(frameRate)) frameRate = 1; // outside the callers' limits
    const std::int64_t top = bound.value_or(clampBound(sampleRate));
    const auto value = TimecodeClock::realTimeSamples(*this, sampleRate, frameRate);
    // The limits are tested before the cast, so only a value from 0 to `top` is narrowed. At 48000
    // Hz without a bound, `top` is 4,147,200,000.
    return value < 0 ? 0 : value > top ? top : static_cast<std::int64_t>(value);
}

TimecodeLabel TimecodeLabel::of(std::int64_t samples, std::int64_t sampleRate, double frameRate,
                                bool dropFrame) {
    return TimecodeClock::realTimeLabel(samples, sampleRate, frameRate, dropFrame);
}

} // namespace kadro
