/*
 * Converts between timecode labels, frame counts and seconds using the nominal whole-number rate.
 * Callers get that rate from numbering and pass it to the frame and label conversions; label does
 * this itself.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFTimecode.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"

#include <stdexcept>

namespace kadro {
namespace {

using Checked = CheckedArithmetic;

// Frame numbers skipped at each minute not divisible by ten, as every timecode label counts them.
std::int64_t skippedPerMinute(std::int64_t numbering, bool dropFrame) {
    return TimecodeClock::dropped(static_cast<double>(numbering), dropFrame);
}

} // namespace

// 29.97 gives 30 and 23.976 gives 24. NaN and infinity are refused before rounding.
std::int64_t MultiAAFTimecode::numbering(double frameRate) {
    if (!std::isfinite(frameRate) || !(frameRate >= 0.5))
        throw std::domain_error("frame rate must be finite and at least 0.5");
    return Checked::rounded(frameRate);
}

// In drop-frame at 30, the label 00:01:00:02 is frame 1800, since numbers 00 and 01 of that minute
// are skipped.
std::int64_t MultiAAFTimecode::frameIndex(const TimecodeLabel& of, std::int64_t numbering, bool dropFrame) {
    const auto count = TimecodeCount::frames(of, numbering, skippedPerMinute(numbering, dropFrame));
    if (!count) throw std::overflow_error("timecode frame count beyond 64 bits");
    return *count;
}

TimecodeLabel MultiAAFTimecode::dropFrameLabel(std::int64_t ofFrameIndex, std::int64_t numbering) {
    return TimecodeCount::fields(ofFrameIndex, numbering, skippedPerMinute(numbering, true));
}

TimecodeLabel MultiAAFTimecode::label(double forRealSeconds, double labelFrameRate, bool dropFrame) {
    const auto n = numbering(labelFrameRate);
    // Seconds are multiplied by the nominal rate, not the exact one: 10 seconds at 29.97 make 300
    // frames.
    const auto frames = Checked::rounded(forRealSeconds * static_cast<double>(n));
    return TimecodeCount::fields(frames, n, skippedPerMinute(n, dropFrame));
}

} // namespace kadro
