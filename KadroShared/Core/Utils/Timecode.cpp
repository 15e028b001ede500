/*
 * Checks labels and rates, then leaves counting to TimecodeCount and rounding to TimecodeClock.
 * Frame-count labels use the whole nominal rate, while sample positions are converted at the real
 * rate.
 */
#include "KadroShared/Core/Utils/Timecode.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Core/Utils/TimecodeText.h"

#include <cmath>

namespace kadro {
namespace {

// a * b + c, or none when it leaves the 64-bit range.
std::optional<std::int64_t> mulAdd(std::int64_t a, std::int64_t b, std::int64_t c) {
    return checkedAdd(checkedMul(a, b), c);
}

} // namespace

std::int64_t Timecode::nearest(double x) {
    return TimecodeClock::nearest(x);
}

bool Timecode::saysDropFrame(std::string_view label) {
    return TimecodeText::saysDropFrame(label);
}

std::optional<std::int64_t> Timecode::frames(std::string_view of, std::int64_t fps) {
    if (fps <= 0) return std::nullopt;
    const auto label = TimecodeText::read(of, TimecodeText::frameCount());
    return label ? frames(*label, fps) : std::nullopt;
}

std::optional<std::int64_t> Timecode::frames(const TimecodeLabel& of, std::int64_t fps) {
    if (fps <= 0) return std::nullopt;
    const auto [h, m, s, ff, semicolon] = of;
    if (h < 0 || m < 0 || m > 59 || s < 0 || s > 59 || ff < 0 || ff > fps - 1) return std::nullopt;
    // Hours have no upper limit, so this tests that the end of the label's hour still fits 64 bits
    // as a frame count. The plain sum in the second test cannot overflow once the first has
    // passed.
    if (!mulAdd(h, 3600, 3600) || !mulAdd(h * 3600 + 3600, fps, 0)) return std::nullopt;
    const std::int64_t d = semicolon ? TimecodeCount::droppedPerMinute(fps) : 0;
    // With d = 2, 00:01:00;00 and 00:01:00;01 are refused, while 00:10:00;00 is accepted because
    // every tenth minute keeps its numbers.
    if (d > 0 && m % 10 != 0 && s == 0 && ff < d) return std::nullopt; // a frame number that drop-frame skips
    return TimecodeCount::frames({h, m, s, ff}, fps, d);
}

std::string Timecode::label(std::int64_t ofFrames, std::int64_t fps, bool dropFrame) {
    if (fps < 1) fps = 1;
    // A rate without drop-frame counting skips nothing here, yet the flag set below still follows
    // the caller's choice.
    auto fields = TimecodeCount::fields(ofFrames, fps, dropFrame ? TimecodeCount::droppedPerMinute(fps) : 0);
    fields.dropFrame = dropFrame;
    return fields.formatted();
}

std::int64_t Timecode::samples(std::string_view ofV1Label, double frameRate, std::int64_t sampleRate) {
    const bool dropFrame = TimecodeText::saysDropFrame(ofV1Label) && TimecodeClock::dropped(frameRate, true) > 0;
    // Split at ":" (and ";" when the label counts drop frame); an unread field is 0.
    auto label = TimecodeText::read(
        ofV1Label, {.semicolons = dropFrame ? TimecodeText::Semicolons::any : TimecodeText::Semicolons::none,
                    .unreadFieldsZero = true,
                    .ranged = false});
    if (!label) return 0;
    // Written as a negation so that NaN is refused too.
    if (!(frameRate > 0) || !std::isfinite(frameRate)) return 0;
    label->dropFrame = dropFrame;
    // Fields out of any real range give 0, as an unusable label does.
    auto secs = mulAdd(label->hours, 3600, 0);
    if (secs) secs = mulAdd(label->minutes, 60, *secs);
    if (secs) secs = mulAdd(label->seconds, 1, *secs);
    if (!secs || !mulAdd(*secs, 3600, 0)) return 0;
    const auto value = TimecodeClock::realTimeSamples(*label, sampleRate, frameRate);
    // The value is wider than 64 bits, so its range is tested before it is narrowed.
    return value < INT64_MIN || value > INT64_MAX ? 0 : static_cast<std::int64_t>(value);
}

std::optional<std::string> Timecode::label(std::int64_t ofSample, std::int64_t sampleRate, double frameRate,
                                           std::string_view start) {
    if (!std::isfinite(frameRate)) return std::nullopt;
    // Fields are numbered at the nominal rate, 30 for 29.97, but the distance from the start is
    // measured at the real one. At 48 kHz, sample 48048 is 29.97 × 48048 / 48000 = 29.99997, so 30
    // frames: a start of 01:00:00:00 gives 01:00:01:00.
    const std::int64_t n = TimecodeClock::numbering(frameRate);
    if (sampleRate <= 0) return std::nullopt;
    auto s = frames(start, n);
    if (!s) return std::nullopt;
    const std::int64_t e = TimecodeClock::frameNearestTo(ofSample, sampleRate, frameRate);
    // A ";" in the start carries over only where the nominal rate really drops numbers.
    bool dropFrame = saysDropFrame(start) && TimecodeCount::droppedPerMinute(n) > 0;
    return label(saturatingAdd(*s, e), n, dropFrame);
}

} // namespace kadro
