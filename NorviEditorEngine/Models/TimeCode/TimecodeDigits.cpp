/*
 * Breaks numbers into decimal digits and applies that to the fields Timecode computes.
 */
#include "NorviEditorEngine/Models/TimeCode/TimecodeDigits.h"

#include "NorviEditorEngine/Models/TimeCode/Timecode.h"

#include <algorithm>

namespace norvi::editor {

std::vector<int> TimecodeDigits::digits(std::int64_t of, std::int64_t minWidth) {
    std::vector<int> out;
    // The out.empty() test gives 0 its one digit. Digits arrive last first, so zeros appended
    // below lead after the reversal: 5 at width 2 goes 5, then 5 0, then 0 5.
    for (auto value = std::max<std::int64_t>(of, 0); value > 0 || out.empty(); value /= 10)
        out.push_back(int(value % 10));
    while (std::int64_t(out.size()) < minWidth)
        out.push_back(0);
    std::reverse(out.begin(), out.end());
    return out;
}

TimecodeReadoutModel TimecodeDigits::model(double from, TimecodeFormat format) {
    const auto c = Timecode::components(from, format);
    return {digits(c.minutes, 1), digits(c.seconds, 2), digits(c.fraction, fractionDigits(format))};
}

} // namespace norvi::editor
