/*
 * Converts between samples, seconds, frames and label fields. firstSample sets where a frame
 * starts, and frameHolding inverts it by checking its own estimate against firstSample, so the two
 * must keep the same rounding. Frame-count labels pass through countedFrame at the nominal rate
 * and then through the real rate; real-time labels add whole seconds and a frame within the
 * second. Placement works in exact 128-bit fractions and rounds up instead.
 */
#include "KadroShared/Core/Utils/TimecodeClock.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/RateMath.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kadro {
namespace {

// Above this the drop-frame count would leave 64 bits; the nominal count stands in (far past any bound).
constexpr std::int64_t maxDropFrameHours = 1'000'000'000'000;

// floor(x), saturating beyond 64 bits; NaN gives 0.
std::int64_t floorSaturated(double x) {
    // The value is already whole, so nearest adds only the NaN and range handling.
    return TimecodeClock::nearest(std::floor(x));
}

} // namespace

std::int64_t TimecodeClock::nearest(double x) {
    // Out-of-range inputs give a safe value rather than an undefined conversion.
    if (std::isnan(x)) return 0;
    // Slightly below 2^63, so whatever passes both tests fits the cast after rounding.
    constexpr double limit = 9.2e18;
    if (x >= limit) return std::numeric_limits<std::int64_t>::max();
    if (x <= -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::round(x));
}

std::int64_t TimecodeClock::numbering(double frameRate) {
    // The floor of 1 also covers a rate such as 0.4, which rounds to 0, and NaN.
    return std::max<std::int64_t>(nearest(frameRate), 1);
}

std::int64_t TimecodeClock::dropped(double frameRate, bool dropFrame) {
    return dropFrame ? TimecodeCount::droppedPerMinute(numbering(frameRate)) : 0;
}

std::int64_t TimecodeClock::firstSample(std::int64_t frame, std::int64_t sampleRate, double frameRate) {
    // At 29.97 and 48 kHz, frame 1 starts 1601.6 samples in, so at sample 1602.
    return nearest(frameSeconds(frame, frameRate) * static_cast<double>(sampleRate));
}

std::int64_t TimecodeClock::firstSample(std::int64_t frame, std::int64_t sampleRate, const FrameRate& rate) {
    return firstSample(frame, sampleRate, rate.value());
}

std::int64_t TimecodeClock::placedSample(std::int64_t frame, std::int64_t sampleRate, const FrameRate& rate) {
    using rate_math::Wide;
    // The rate is used as a fraction, frames over seconds. Widening the first factor makes the
    // whole product 128-bit.
    return rate_math::saturated(
        rate_math::ceilingQuotient(Wide(frame) * sampleRate * rate.seconds, Wide(rate.frames)));
}

std::int64_t TimecodeClock::frameHolding(std::int64_t sample, std::int64_t sampleRate, double frameRate,
                                         std::optional<std::int64_t> top) {
    // The floor, then corrected by one either way where floating-point error lands it off a boundary.
    auto k = floorSaturated(static_cast<double>(sample) * frameRate / static_cast<double>(sampleRate));
    // The start of a frame may round down, so the plain floor can be one short: at 29.97 and 48
    // kHz, sample 3203 gives 1.9999, but frame 2 starts at 3203 and k becomes 2. A k below the top
    // rises by at most one, so it cannot pass it.
    if (top && k >= *top)
        k = *top;
    else if (k < std::numeric_limits<std::int64_t>::max() &&
             sample >= firstSample(k + 1, sampleRate, frameRate))
        ++k;
    if (k > std::numeric_limits<std::int64_t>::min() && sample < firstSample(k, sampleRate, frameRate)) --k;
    return k;
}

std::int64_t TimecodeClock::frameNearestTo(std::int64_t sample, std::int64_t sampleRate, double frameRate) {
    return nearest(frameRate * static_cast<double>(sample) / static_cast<double>(sampleRate));
}

std::int64_t TimecodeClock::frameHoldingTruncated(std::int64_t sample, std::int64_t sampleRate,
                                                  double frameRate) {
    // Frame 1 at 1601.6 samples truncates to 1601, which lies in frame 0; reading 1602 gives frame
    // 1 again.
    return frameHolding(saturatingAdd(sample, 1), sampleRate, frameRate);
}

std::int64_t TimecodeClock::frameNearest(double seconds, double frameRate) {
    return nearest(seconds * frameRate);
}

double TimecodeClock::frameSeconds(std::int64_t frame, double frameRate) {
    return static_cast<double>(frame) / frameRate;
}

std::optional<std::int64_t> TimecodeClock::countedFrame(const TimecodeLabel& label, double frameRate) {
    return TimecodeCount::frames(label, numbering(frameRate), dropped(frameRate, label.dropFrame));
}

std::optional<std::int64_t> TimecodeClock::countedFrame(TimecodeLabel label, const FrameRate& rate) {
    label.dropFrame = rate.dropFrame;
    return countedFrame(label, rate.value());
}

std::int64_t TimecodeClock::frameNearestTo(std::int64_t sample, std::int64_t sampleRate,
                                           const FrameRate& rate) {
    return frameNearestTo(sample, sampleRate, rate.value());
}

std::int64_t TimecodeClock::samplesOfFrames(double frames, std::int64_t sampleRate, const FrameRate& rate) {
    // At a pulled-down nominal 30 and 48 kHz a frame lasts 1601.6 samples, so 2.5 frames give
    // 4004.
    const double frameSeconds = rate.pulledDown()
                                    ? 1.001 / static_cast<double>(rate.nominal)
                                    : static_cast<double>(rate.seconds) / static_cast<double>(rate.frames);
    return nearest(frames * frameSeconds * static_cast<double>(sampleRate));
}

std::int64_t TimecodeClock::framesOnClock(std::int64_t frames, const FrameRate& from, const FrameRate& to) {
    // 300 frames at 30 last 10 seconds, which is 250 frames at 25.
    return frameNearest(frameSeconds(frames, from.value()), to.value());
}

std::optional<std::int64_t> TimecodeClock::countedSamples(const TimecodeLabel& label, std::int64_t sampleRate,
                                                          double frameRate, const TimecodeLabel& from) {
    const auto frame = countedFrame(label, frameRate), origin = countedFrame(from, frameRate);
    // Subtracting frames before converting rounds only once. From frame 1 to frame 2 at 29.97 and
    // 48 kHz this gives 1602 samples, where the difference of the two rounded starts would be
    // 1601.
    const auto after = frame && origin ? checkedSub(*frame, *origin) : std::nullopt;
    if (!after) return std::nullopt;
    const double samples = frameSeconds(*after, frameRate) * static_cast<double>(sampleRate);
    // Refuses NaN, infinities and everything nearest would saturate, so a limit value is not
    // returned as a position.
    if (!(std::abs(samples) < 9.2e18)) return std::nullopt;
    return nearest(samples);
}

std::optional<TimecodeLabel> TimecodeClock::countedLabel(std::int64_t sample, std::int64_t sampleRate,
                                                         double frameRate, const TimecodeLabel& from) {
    const auto origin = countedFrame(from, frameRate);
    const auto frame =
        origin ? checkedAdd(*origin, frameHolding(sample, sampleRate, frameRate)) : std::nullopt;
    if (!frame) return std::nullopt;
    const auto d = dropped(frameRate, from.dropFrame);
    auto label = TimecodeCount::fields(*frame, numbering(frameRate), d);
    // The flag follows the counting used, not the origin's separator: a ";" origin at 25 gives a
    // ":" label.
    label.dropFrame = d > 0;
    return label;
}

std::int64_t TimecodeClock::frameHoldingSeconds(double seconds, double frameRate) {
    auto k = floorSaturated(seconds * frameRate);
    // Compares with the unrounded start in seconds, as no sample grid is involved here.
    if (k < std::numeric_limits<std::int64_t>::max() && frameSeconds(k + 1, frameRate) <= seconds)
        ++k;
    if (k > std::numeric_limits<std::int64_t>::min() && frameSeconds(k, frameRate) > seconds) --k;
    return k;
}

std::optional<std::int64_t> TimecodeClock::placedSampleOfFields(std::int64_t fields, std::int64_t sampleRate,
                                                                const FrameRate& rate) {
    using rate_math::Wide;
    const Wide minute = Wide(sampleRate) * 60;
    Wide minutes = Wide(fields) / minute;
    // Division truncates toward zero, so -1 gives minute 0 and is lowered to -1.
    if (Wide(fields) % minute < 0) --minutes; // whole minutes at or before the position
    // Also a floor: minutes -1 and -10 give -1, and -11 gives -2.
    const Wide tens = minutes >= 0 ? minutes / 10 : -((-minutes + 9) / 10);
    const Wide skipped = Wide(dropped(static_cast<double>(rate.nominal), rate.dropFrame)) * (minutes - tens);
    // Staying in units of 1/sampleRate avoids a division before the final rounding. For one label
    // minute at 48 kHz, 30000/1001 drop-frame with 2 skipped, 2880000 × 30 - 96000 = 86304000,
    // which is 1798 frames; times 1001 / 30000 that is 2879676.8, placed at 2879677.
    const Wide labelFrames = Wide(fields) * rate.nominal - skipped * sampleRate; // in 1/sampleRate frames
    const Wide placed = rate_math::ceilingQuotient(labelFrames * rate.seconds, Wide(rate.frames));
    if (placed > Wide(std::numeric_limits<std::int64_t>::max()) ||
        placed < Wide(std::numeric_limits<std::int64_t>::min()))
        return std::nullopt;
    return static_cast<std::int64_t>(placed);
}

rate_math::Wide TimecodeClock::realTimeSamples(const TimecodeLabel& label, std::int64_t sampleRate,
                                               double frameRate) {
    if (const auto d = dropped(frameRate, label.dropFrame); d > 0 && label.hours <= maxDropFrameHours) {
        const auto count = TimecodeCount::frames(label, numbering(frameRate), d)
                               .value_or(std::numeric_limits<std::int64_t>::max());
        return firstSample(count, sampleRate, frameRate);
    }
    // Exact in 128 bits, so a huge hour field can be bounded instead of wrapping.
    using rate_math::Wide;
    // The frame is counted from its own second: 00:00:01:01 at 29.97 and 48 kHz is 48000 + 1602 =
    // 49602.
    return Wide(sampleRate) * (Wide(label.hours) * 3600 + Wide(label.minutes) * 60 + label.seconds) +
           firstSample(label.frames, sampleRate, frameRate);
}

TimecodeLabel TimecodeClock::realTimeLabel(std::int64_t sample, std::int64_t sampleRate, double frameRate,
                                           bool dropFrame) {
    if (sampleRate <= 0 || !(frameRate > 0) || !std::isfinite(frameRate)) return {};
    // Drop-frame labels number frames continuously from zero, so they skip the split into whole
    // seconds below.
    if (const auto d = dropped(frameRate, dropFrame); d > 0) {
        const auto k = frameHolding(std::max<std::int64_t>(sample, 0), sampleRate, frameRate);
        auto label = TimecodeCount::fields(k, numbering(frameRate), d);
        label.dropFrame = true;
        return label;
    }
    const std::int64_t w = sample / sampleRate;
    const std::int64_t r = sample - w * sampleRate;
    TimecodeLabel label;
    label.hours = w / 3600;
    // For w = 3725 the fields are 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds.
    label.minutes = w / 60 - label.hours * 60;
    label.seconds = w - (w / 60) * 60;
    // The last frame index that starts within a second: 29 at 29.97, 24 at 25. It keeps rounding
    // from producing a frame that belongs to the next second.
    const auto top = static_cast<std::int64_t>(std::ceil(frameRate)) - 1;
    label.frames = frameHolding(std::max<std::int64_t>(r, 0), sampleRate, frameRate, top);
    return label;
}

} // namespace kadro
