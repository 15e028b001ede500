#pragma once
// Timecode arithmetic of the multi-AAF import: labels to frame counts (drop-frame at the nominal rates 30
// and 60), seconds to labels, and positions on the label clock to real sample positions. Rates must be
// finite with a nearest integer of at least 1; results beyond 64 bits throw std::overflow_error. Labels
// come back with colon separators (their `dropFrame` unset), as Pro Tools' import options take them.
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cstdint>
#include <optional>

namespace kadro {

class MultiAAFTimecode {
public:
    // The nominal frames per timecode second of a rate; std::domain_error outside the limits above.
    static std::int64_t numbering(double frameRate);
    static std::int64_t frameIndex(const TimecodeLabel& of, std::int64_t numbering, bool dropFrame);
    // `numbering` 30 or 60.
    static TimecodeLabel dropFrameLabel(std::int64_t ofFrameIndex, std::int64_t numbering);
    static TimecodeLabel label(double forRealSeconds, double labelFrameRate, bool dropFrame);
    static std::int64_t labelToRealSamples(std::int64_t position, double frameRate, bool dropFrame,
                                           std::optional<std::int64_t> sampleRate);
};

} // namespace kadro
