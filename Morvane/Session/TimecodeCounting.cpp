/*
 * Turns a frame rate into whole label frames per second, then uses both rates: labels and dropped
 * numbers count with the whole one, while sample positions are converted with the real one.
 */
#include "Morvane/Session/TimecodeCounting.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"
#include "Morvane/Domain/AAFSlotWalk.h"

#include <cmath>

namespace morvane {

TimecodeCounting TimecodeCounting::of(double frameRate, bool dropFrame) {
    // NaN fails the comparison and infinity fails isfinite, so both become 25, as zero and
    // negative rates do.
    const double rate = frameRate > 0 && std::isfinite(frameRate) ? frameRate : 25.0;
    return {kadro::TimecodeClock::numbering(rate), rate, dropFrame};
}

std::int64_t TimecodeCounting::droppedPerMinute() const {
    return kadro::TimecodeClock::dropped(static_cast<double>(fps), dropFrame);
}

std::string TimecodeCounting::label(std::int64_t frames) const {
    const std::int64_t dropped = droppedPerMinute();
    // The product serves only as an overflow test; an fps too large for it gets the plain label.
    if (dropped == 0 || !kadro::checkedMul(fps, std::int64_t{36000}))
        return AAFSlotWalk::timecodeFromFrames(frames, fps);
    auto fields = kadro::TimecodeCount::fields(frames, fps, dropped);
    fields.dropFrame = true;
    return fields.formatted();
}

std::int64_t TimecodeCounting::frames(std::int64_t samples, std::int64_t sampleRate) const {
    if (sampleRate <= 0) return 0;
    return kadro::TimecodeClock::frameHoldingTruncated(samples, sampleRate, frameRate);
}

} // namespace morvane
