/*
 * Splits a time into minutes, seconds and fraction by rounding it to whole units first, then
 * formats those fields as text.
 */
#include "NorviEditorEngine/Models/TimeCode/Timecode.h"

#include "KadroShared/Core/Utils/TimecodeCount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace norvi::editor {

TimeCodeLayout Timecode::components(double from, TimecodeFormat format) {
    const std::int64_t scale = format == TimecodeFormat::centiseconds ? 100 : 1000;
    const double scaled = std::max(from, 0.0) * double(scale);
    // The limit keeps llround within 64 bits. A NaN passes through std::max above and is caught
    // here.
    const std::int64_t units = std::isfinite(scaled) && scaled < 9.2e18 ? std::llround(scaled) : 0;
    // The fraction counts as frames at `scale` a second, without dropped numbers.
    const auto fields = kadro::TimecodeCount::fields(units, scale, 0);
    // Hours fold into minutes: 3725.5 s reads 62:05.50, not 1:02:05.50.
    return {fields.hours * 60 + fields.minutes, fields.seconds, fields.frames};
}

std::string Timecode::string(double from, TimecodeFormat format) {
    const auto c = components(from, format);
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld.%0*lld", (long long)c.minutes, (long long)c.seconds,
                  fractionDigits(format), (long long)c.fraction);
    return text;
}

} // namespace norvi::editor
