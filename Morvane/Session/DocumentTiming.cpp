/*
 * Converts between sample positions and timecode labels. The session's start is settled once as a
 * frame count, from the timecode slot if it has an edit rate and from the start timecode's text
 * otherwise. A timeline label is then the position's frames plus that start.
 */
#include "Morvane/Session/DocumentTiming.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Core/Utils/TimecodeText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvane {

namespace {

// Casting a double outside the integer's range is undefined, so large values are clamped first.
// The negated comparison also catches NaN, which gives 0.
std::int64_t truncatedToInt64(double value) {
    if (!(std::abs(value) < 9.2e18))
        return value > 0   ? std::numeric_limits<std::int64_t>::max()
               : value < 0 ? std::numeric_limits<std::int64_t>::min()
                           : 0;
    return static_cast<std::int64_t>(value);
}

std::int64_t startOffset(const SessionFacts& facts) {
    // Samples per frame times frames: at 48000 Hz and an edit rate of 25, 90000 frames give 1920 *
    // 90000 = 172800000 samples.
    if (facts.tcSlotEditRate > 0)
        return truncatedToInt64(static_cast<double>(facts.sampleRate) / facts.tcSlotEditRate *
                                static_cast<double>(facts.timecodeStartFrames));
    return DocumentTiming::tcToSamples(facts.timecodeStart, facts.sampleRate, facts.timecodeRate);
}

} // namespace

DocumentTiming DocumentTiming::of(const SessionFacts& facts) {
    const auto counting = TimecodeCounting::of(facts.timecodeRate, facts.timecodeDropFrame);
    // When the slot and the document count at the same fps, the start frames are kept as they are,
    // without a round trip through samples.
    const bool sameFrames =
        facts.tcSlotEditRate > 0 && TimecodeCounting::of(facts.tcSlotEditRate, false).fps == counting.fps;
    return {facts.sampleRate, counting,
            sameFrames ? facts.timecodeStartFrames : counting.frames(startOffset(facts), facts.sampleRate)};
}

std::string DocumentTiming::timelineTimecode(std::int64_t position) const {
    const std::int64_t frames = counting.frames(position, sampleRate);
    // A sum that overflows is held at the largest count when the position is positive, and at 0
    // otherwise.
    const std::int64_t at = kadro::checkedAdd(frames, startFrames)
                                .value_or(frames > 0 ? std::numeric_limits<std::int64_t>::max() : 0);
    return counting.label(at);
}

std::int64_t DocumentTiming::tcToSamples(const std::string& timecode, std::int64_t sampleRate, double fps) {
    if (sampleRate <= 0 || !(fps > 0)) return 0;
    // An AAF's start timecode counts frames at the nominal rate, as its timecode slot does.
    const auto label = kadro::TimecodeText::read(timecode);
    // Text that cannot be read, a failed conversion and a negative result all give 0.
    return label ? std::max<std::int64_t>(
                       kadro::TimecodeClock::countedSamples(*label, sampleRate, fps).value_or(0), 0)
                 : 0;
}

std::string DocumentTiming::samplesToTimecode(std::int64_t samples, std::int64_t sampleRate, double fps) {
    if (sampleRate <= 0 || !(fps > 0) || !std::isfinite(fps)) return kadro::TimecodeLabel{}.formatted();
    const auto label = kadro::TimecodeClock::countedLabel(samples, sampleRate, fps);
    return label ? label->formatted() : kadro::TimecodeLabel{}.formatted();
}

} // namespace morvane
