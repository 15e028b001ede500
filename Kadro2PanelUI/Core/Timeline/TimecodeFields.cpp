/*
 * Wraps the shared timecode core for start texts and plain seconds, treating seconds as a timecode
 * of one frame a second.
 */
#include "Kadro2PanelUI/Core/Timeline/TimecodeFields.h"

#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"
#include "KadroShared/Core/Utils/TimecodeText.h"

#include <cmath>

namespace kadro {

bool TimecodeFields::dropsFrames(std::string_view text, double frameRate) {
    return TimecodeClock::dropped(frameRate, true) > 0 &&
           TimecodeText::saysDropFrame(text, TimecodeText::typedStart(true, false));
}

std::optional<TimecodeLabel> TimecodeFields::start(std::string_view text, double frameRate, bool lenient) {
    const bool rateDrops = TimecodeClock::dropped(frameRate, true) > 0;
    auto label = TimecodeText::read(text, TimecodeText::typedStart(rateDrops, lenient));
    // Checks that the fields still fit when summed to seconds, so callers get a label whose
    // seconds stay within 64 bits.
    if (!label || !wholeSeconds(label->hours, label->minutes, label->seconds)) return std::nullopt;
    return label;
}

std::optional<std::int64_t> TimecodeFields::wholeSeconds(std::int64_t hours, std::int64_t minutes,
                                                         std::int64_t seconds) {
    // At one frame a second with none dropped, the frame count is the number of seconds: 1, 2, 3
    // gives 3723.
    return TimecodeCount::frames({hours, minutes, seconds, 0}, 1, 0);
}

TimecodeLabel TimecodeFields::split(std::int64_t seconds) {
    return TimecodeCount::fields(seconds, 1, 0);
}

bool TimecodeFields::fitsInteger(double value) {
    // The limits sit just inside the 64-bit range, because its largest value rounds up as a double
    // to one that no longer converts.
    return std::isfinite(value) && value >= -9.2e18 && value <= 9.2e18;
}

} // namespace kadro
