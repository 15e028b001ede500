#pragma once
// Timecode arithmetic of the multi-AAF import: labels to frame counts (drop-frame at every nominal rate
// that is a multiple of 30, as TimecodeClock counts them) and seconds to labels. Rates must be finite
// with a nearest integer of at least 1; results beyond 64 bits throw std::overflow_error. Labels come back with colon separators (their `dropFrame`
// unset), as Pro Tools' import options take them.
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cstdint>

namespace kadro {

class MultiAAFTimecode {
public:
    // The nominal frames per timecode second of a rate; std::domain_error outside the limits above.
    static std::int64_t numbering(double frameRate);
    static std::int64_t frameIndex(const TimecodeLabel& of, std::int64_t numbering, bool dropFrame);
    // Drop-frame numbering at a multiple of 30; plain numbering at other rates.
    static TimecodeLabel dropFrameLabel(std::int64_t ofFrameIndex, std::int64_t numbering);
    static TimecodeLabel label(double forRealSeconds, double labelFrameRate, bool dropFrame);
};

} // namespace kadro
