#pragma once
// The timecode counter's text rules: digits shift in from the right while typing; seconds and minutes
// carry over when editing ends.
#include <string>
#include <string_view>

namespace kadro {

class TimecodeCounterEntry {
public:
    // The last eight ASCII digits of the text, left-padded with "0", as "HH:MM:SS:FF"; nothing clamped.
    static std::string formatted(std::string_view text);
    // Four colon-separated fields with seconds carried into minutes and minutes into hours (hours
    // unbounded, frames untouched), "%02d" each. Any other text, or hours past 64 bits, comes back as is.
    static std::string carryingOverflow(std::string_view text);
};

} // namespace kadro
