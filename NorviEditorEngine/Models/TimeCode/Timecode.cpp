#include "NorviEditorEngine/Models/TimeCode/Timecode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace norvi::editor {

TimeCodeLayout Timecode::components(double from, TimecodeFormat format) {
    const std::int64_t scale = format == TimecodeFormat::centiseconds ? 100 : 1000;
    const double scaled = std::max(from, 0.0) * double(scale);
    const std::int64_t units = std::isfinite(scaled) && scaled < 9.2e18 ? std::llround(scaled) : 0;
    const std::int64_t whole = units / scale;
    return {whole / 60, whole % 60, units % scale};
}

std::string Timecode::string(double from, TimecodeFormat format) {
    const auto c = components(from, format);
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%02lld.%0*lld", (long long)c.minutes, (long long)c.seconds,
                  fractionDigits(format), (long long)c.fraction);
    return text;
}

} // namespace norvi::editor
