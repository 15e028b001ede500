#pragma once
#include "NorviEditorEngine/Models/TimeCode/TimecodeFormat.h"
#include "NorviEditorEngine/Models/TimeCode/TimecodeReadoutModel.h"

#include <cstdint>
#include <vector>

namespace norvi::editor {

// The digit columns of a rolling time readout.
struct TimecodeDigits {
    // The digits of max(value, 0), zero-padded in front to at least `minWidth`.
    static std::vector<int> digits(std::int64_t of, std::int64_t minWidth);
    static TimecodeReadoutModel model(double from, TimecodeFormat format);
};

} // namespace norvi::editor
