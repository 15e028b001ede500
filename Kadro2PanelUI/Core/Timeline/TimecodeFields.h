#pragma once
// The four fields of a start timecode text ("01:00:00:00"), shared by the timecode readout and the
// marker timecode: split at every colon (and a drop-frame semicolon where the rate drops frames), each piece
// a signed 64-bit decimal or missing. Counting goes through the timecode core.
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

struct TimecodeFields {
    TimecodeFields() = delete;

    // One entry per piece; none for an empty piece or one that is not an integer of 64 bits. With
    // `dropFrame` a ";" before the frames separates like ":".
    static std::vector<std::optional<std::int64_t>> parse(std::string_view text, bool dropFrame = false);
    // Whether the last separator is ";", as a drop-frame label writes it.
    static bool saysDropFrame(std::string_view text);
    // Whether a start written so counts drop-frame: it says so and the rate drops frames.
    static bool dropsFrames(std::string_view text, double frameRate);
    // hours × 3600 + minutes × 60 + seconds; none when it leaves the 64-bit range.
    static std::optional<std::int64_t> wholeSeconds(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
    // Hours (not wrapped at 24), minutes and seconds of a count of seconds, each truncated toward zero:
    // a negative count gives its magnitude's fields negated. Frames 0; a count above the 64-bit minimum.
    static TimecodeLabel split(std::int64_t seconds);
    // Whether a double converts to a 64-bit integer.
    static bool fitsInteger(double value);
    static inline const std::string zero = "00:00:00:00";
};

} // namespace kadro
