#include "Morvane/Session/DocumentTiming.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "Morvane/Session/SessionJSON.h"

#include <cmath>
#include <limits>

namespace morvane {

namespace {

std::int64_t truncatedToInt64(double value) {
    if (!(std::abs(value) < 9.2e18))
        return value > 0   ? std::numeric_limits<std::int64_t>::max()
               : value < 0 ? std::numeric_limits<std::int64_t>::min()
                           : 0;
    return static_cast<std::int64_t>(value);
}

std::int64_t startOffset(const SessionFacts& facts) {
    if (facts.tcSlotEditRate > 0)
        return truncatedToInt64(static_cast<double>(facts.sampleRate) / facts.tcSlotEditRate *
                                static_cast<double>(facts.timecodeStartFrames));
    return SessionJSON::tcToSamples(facts.timecodeStart, facts.sampleRate, facts.timecodeRate);
}

} // namespace

DocumentTiming DocumentTiming::of(const SessionFacts& facts) {
    const auto counting = TimecodeCounting::of(facts.timecodeRate, facts.timecodeDropFrame);
    const bool sameFrames =
        facts.tcSlotEditRate > 0 && TimecodeCounting::of(facts.tcSlotEditRate, false).fps == counting.fps;
    return {facts.sampleRate, counting,
            sameFrames ? facts.timecodeStartFrames : counting.frames(startOffset(facts), facts.sampleRate)};
}

std::string DocumentTiming::timelineTimecode(std::int64_t position) const {
    const std::int64_t frames = counting.frames(position, sampleRate);
    const std::int64_t at = kadro::checkedAdd(frames, startFrames)
                                .value_or(frames > 0 ? std::numeric_limits<std::int64_t>::max() : 0);
    return counting.label(at);
}

} // namespace morvane
