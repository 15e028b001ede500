/*
 * Turns a rate given as a number into an exact fraction and a label count. ofNominal() and
 * orDefault() both go through of(), which alone checks the range and picks the fraction.
 * sameClock() then compares two such rates by value.
 */
#include "KadroShared/Core/Utils/FrameRate.h"

#include "KadroShared/Core/Utils/TimecodeCount.h"

#include <cmath>

namespace kadro {

namespace {

// The one tolerance between a rate as written ("29.97") and the rate it stands for.
constexpr double tolerance = 0.01;
constexpr double maxNominal = 1'000'000;

} // namespace

std::optional<FrameRate> FrameRate::of(double fps, bool dropFrame) {
    // Rounding 0.5 gives 1, so the nominal count is at least 1.
    if (!std::isfinite(fps) || !(fps >= 0.5) || fps > maxNominal) return std::nullopt;
    const auto nominal = static_cast<std::int64_t>(std::round(fps));
    const bool drops = dropFrame && TimecodeCount::droppedPerMinute(nominal) > 0;
    // 29.97 rounds to 30 and lies about 0.00003 from 30000/1001, so that fraction is taken; it
    // stays unreduced because pulledDown() looks for 1001.
    const double offPulled = std::abs(fps - static_cast<double>(nominal) * 1000 / 1001),
                 offWhole = std::abs(fps - static_cast<double>(nominal));
    // Below 10 fps both lie within the tolerance: the nearer wins.
    if (offPulled < tolerance && offPulled < offWhole) return FrameRate{nominal, nominal * 1000, 1001, drops};
    if (offWhole < tolerance) return FrameRate{nominal, nominal, 1, drops};
    return FrameRate{nominal, static_cast<std::int64_t>(std::round(fps * 1000)), 1000, drops};
}

std::optional<FrameRate> FrameRate::ofNominal(double fps, bool dropFrame) {
    const bool pulled = dropFrame && std::isfinite(fps) && fps == std::round(fps) &&
                        TimecodeCount::droppedPerMinute(static_cast<std::int64_t>(fps)) > 0;
    // 30 with drop frame becomes about 29.97003, which of() rounds back to nominal 30.
    return of(pulled ? fps * 1000 / 1001 : fps, dropFrame);
}

bool FrameRate::sameClock(const FrameRate& other) const {
    // Cross-multiplied, so 25/1 and 25000/1000 match although operator== tells them apart.
    return nominal == other.nominal && dropFrame == other.dropFrame &&
           frames * other.seconds == other.frames * seconds;
}

// A refused rate loses the requested drop flag too.
FrameRate FrameRate::orDefault(double fps, bool dropFrame) {
    return of(fps, dropFrame).value_or(FrameRate{});
}

} // namespace kadro
