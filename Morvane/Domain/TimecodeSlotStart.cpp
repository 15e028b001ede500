#include "Morvane/Domain/TimecodeSlotStart.h"

#include "KadroShared/Core/Utils/FrameRate.h"
#include "KadroShared/Core/Utils/RateMath.h"

#include <cmath>

namespace morvane {

namespace {

using kadro::rate_math::Wide;

// Beyond this a file is corrupt and its products would not fit 128 bits.
constexpr std::int64_t maxFPS = 1'000'000;

bool usable(const std::optional<AAFObject::Rational>& rate) {
    return rate && rate->num > 0 && rate->den > 0;
}

// value × by / per, rounded to nearest; `per` positive.
std::int64_t rescaled(std::int64_t value, Wide by, Wide per) {
    return kadro::rate_math::saturated(kadro::rate_math::roundedQuotient(Wide(value) * by, per));
}

bool near(double rate, double target) {
    return target > 0 && std::abs(rate / target - 1) < 0.01;
}

} // namespace

bool TimecodeSlotStart::countsFrames(const std::optional<Rational>& slotRate, std::int64_t fps) {
    return !usable(slotRate) || fps <= 0 || value(*slotRate) < 1000;
}

AAFObject::Rational TimecodeSlotStart::frameRate(std::int64_t fps, bool drop,
                                                 const std::optional<Rational>& slotRate,
                                                 double pictureRate) {
    if (usable(slotRate) && near(value(*slotRate), static_cast<double>(fps))) return *slotRate;
    if (fps <= 0) return {25, 1};
    if (fps > maxFPS) return {fps, 1};
    // A picture rate that is this timecode's pulled-down one says how its frames pass; else its fps does.
    const auto picture = kadro::FrameRate::of(pictureRate);
    const bool pictureRuns = picture && picture->nominal == fps && picture->pulledDown();
    const auto rate =
        pictureRuns
            ? *picture
            : kadro::FrameRate::ofNominal(static_cast<double>(fps), drop).value_or(kadro::FrameRate{});
    return {rate.frames, rate.seconds};
}

std::int64_t TimecodeSlotStart::frames(std::int64_t start, std::int64_t fps, bool drop,
                                       const std::optional<Rational>& slotRate, double pictureRate) {
    if (countsFrames(slotRate, fps) || fps > maxFPS) return start;
    const auto rate = frameRate(fps, drop, slotRate, pictureRate);
    // start × (den / num) seconds × rate frames a second
    return rescaled(start, Wide(slotRate->den) * rate.num, Wide(slotRate->num) * rate.den);
}

std::int64_t TimecodeSlotStart::units(std::int64_t frames, std::int64_t fps, bool drop,
                                      const std::optional<Rational>& slotRate, double pictureRate) {
    if (countsFrames(slotRate, fps) || fps > maxFPS) return frames;
    const auto rate = frameRate(fps, drop, slotRate, pictureRate);
    return rescaled(frames, Wide(slotRate->num) * rate.den, Wide(slotRate->den) * rate.num);
}

} // namespace morvane
