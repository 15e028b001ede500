/*
 * Turns a playhead time into timecode by counting frames: the start's frame number plus the frames
 * the elapsed time holds, split back into fields. A sum below zero takes a separate path through
 * signed seconds. parts() does the work and string() adds the drop-frame mark, both replacing an
 * unusable frame rate in the same way.
 */
#include "Kadro2PanelUI/Core/Timeline/TimecodeFormatter.h"

#include "Kadro2PanelUI/Core/Timeline/TimecodeFields.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"
#include "KadroShared/Core/Utils/TimecodeText.h"

#include <cmath>

namespace kadro {

namespace {

// Zero, negative and NaN rates all read as 25.
double readoutRate(double frameRate) {
    return frameRate > 0 ? frameRate : 25;
}

// The frame the start names as the session counts it; 0 for a malformed start (any field missing, not
// four fields, out of range).
std::int64_t readoutStartFrame(const std::string& startTimecode, double frameRate) {
    const double rate = readoutRate(frameRate);
    const auto start = TimecodeFields::start(startTimecode, rate, false);
    // Strict reading: one unread field makes the whole start count as frame 0, where the marker
    // timecode would keep the other fields.
    return start ? TimecodeClock::countedFrame(*start, rate).value_or(0) : 0;
}

} // namespace

double TimecodeFormatter::startOffset(const std::string& startTimecode, double frameRate) {
    return TimecodeClock::frameSeconds(readoutStartFrame(startTimecode, frameRate), readoutRate(frameRate));
}

std::array<std::int64_t, 4> TimecodeFormatter::parts(double time, const std::string& startTimecode,
                                                     double frameRate) {
    // A negative or NaN time becomes 0, so the sum below can be negative only through the start.
    const double t = time >= 0 ? time : 0;
    const double x = startOffset(startTimecode, frameRate) + t;
    const double nominalRate = frameRate > 0 ? std::round(frameRate) : 25;
    // Checked in milliseconds, a thousand times stricter than seconds, and before the cast to
    // integer, which is undefined for a value out of range. An infinite frame rate stops here as
    // well.
    if (!TimecodeFields::fitsInteger(x * 1000) || !TimecodeFields::fitsInteger(nominalRate))
        return {0, 0, 0, 0};
    const auto nominal = std::int64_t(nominalRate);
    if (x < 0) {
        const auto label = TimecodeText::beforeZero(x, double(nominal), TimecodeText::BeforeZero::truncatePerField);
        return label ? std::array{label->hours, label->minutes, label->seconds, label->frames}
                     : std::array<std::int64_t, 4>{0, 0, 0, 0};
    }
    const double rate = readoutRate(frameRate);
    // Adding whole frames keeps the start exact. At 25 a start of 01:00:00:00 is frame 90000; two
    // seconds add 50, and 90050 reads 01:00:02:00.
    const auto frame =
        checkedAdd(readoutStartFrame(startTimecode, frameRate), TimecodeClock::frameHoldingSeconds(t, rate));
    if (!frame) return {0, 0, 0, 0};
    // The numbering skips labels only if the start text says drop-frame and the rate allows it; at
    // 29.97 frame 1800 then reads 00:01:00;02.
    const auto fields =
        TimecodeCount::fields(*frame, TimecodeClock::numbering(rate),
                              TimecodeClock::dropped(rate, TimecodeFields::dropsFrames(startTimecode, rate)));
    return {fields.hours, fields.minutes, fields.seconds, fields.frames};
}

std::string TimecodeFormatter::string(double time, const std::string& startTimecode, double frameRate) {
    const auto p = parts(time, startTimecode, frameRate);
    // Uses the same rate and test as parts(), so the mark agrees with the numbering.
    return TimecodeLabel{p[0], p[1], p[2], p[3],
                         TimecodeFields::dropsFrames(startTimecode, readoutRate(frameRate))}
        .formatted();
}

} // namespace kadro
