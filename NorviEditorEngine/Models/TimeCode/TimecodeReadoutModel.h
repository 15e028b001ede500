#pragma once
#include <vector>

namespace norvi::editor {

// The decimal digits of a minutes:seconds.fraction readout, most significant first.
struct TimecodeReadoutModel {
    std::vector<int> minutes;
    std::vector<int> seconds;
    std::vector<int> fraction;
    bool operator==(const TimecodeReadoutModel&) const = default;
};

} // namespace norvi::editor
