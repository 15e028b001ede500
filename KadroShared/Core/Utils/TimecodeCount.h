#pragma once
// The one frame-count arithmetic under every timecode type: label fields to a count of frames at a
// whole nominal rate and back, with drop-frame numbering (frame numbers 0 .. dropped-1 are skipped at
// the start of every minute that is not a tenth minute). Rounding of real rates and sample positions
// stays with each caller.
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cstdint>
#include <optional>

namespace kadro {

struct TimecodeCount {
    // Frame numbers a drop-frame clock at `fps` skips each minute: fps / 15 at multiples of 30, else 0.
    static std::int64_t droppedPerMinute(std::int64_t fps);
    // (h × 3600 + m × 60 + s) × fps + f, less `dropped` for every minute before this one that is not a
    // tenth minute; fields are not range-checked. None beyond 64 bits.
    static std::optional<std::int64_t> frames(const TimecodeLabel& of, std::int64_t fps,
                                              std::int64_t dropped);
    // The fields of frame `count` (a negative count is 0) numbered with `dropped` skipped a minute;
    // hours do not wrap at 24, `dropFrame` is left unset. `fps` at least 1.
    static TimecodeLabel fields(std::int64_t count, std::int64_t fps, std::int64_t dropped);
};

} // namespace kadro
