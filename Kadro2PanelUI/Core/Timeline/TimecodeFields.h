#pragma once
// What the timecode readout and the marker timecode share about a start timecode text ("01:00:00:00"),
// read by TimecodeText::typedStart. Counting goes through the timecode core.
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct TimecodeFields {
    TimecodeFields() = delete;

    // Whether a start written so counts drop-frame: it says so and the rate drops frames.
    static bool dropsFrames(std::string_view text, double frameRate);
    // The start's four fields (`lenient`: an unread one 0), drop-frame as dropsFrames tells; none when
    // they are not four or their seconds leave 64 bits. The ";" of a start at a rate without drop frame
    // separates nothing.
    static std::optional<TimecodeLabel> start(std::string_view text, double frameRate, bool lenient);
    // hours × 3600 + minutes × 60 + seconds; none when it leaves the 64-bit range.
    static std::optional<std::int64_t> wholeSeconds(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
    // Hours (not wrapped at 24), minutes and seconds of a count of seconds not below 0. Frames 0.
    static TimecodeLabel split(std::int64_t seconds);
    // Whether a double converts to a 64-bit integer.
    static bool fitsInteger(double value);
    static inline const std::string zero = "00:00:00:00";
};

} // namespace kadro
