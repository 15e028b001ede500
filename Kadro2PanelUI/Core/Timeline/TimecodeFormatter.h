#pragma once
// The playhead readout's timecode: a position in seconds counted from the project's start timecode as
// the session counts its timecode (frame-count form through TimecodeClock, drop-frame when the start is
// written so at a rate that drops frames); before zero, frames from the whole milliseconds. Pure.
#include <array>
#include <cstdint>
#include <string>

namespace kadro {

struct TimecodeFormatter {
    TimecodeFormatter() = delete;

    // Real seconds from 00:00:00:00 to the start's frame; 0 for a malformed start (any field missing, not
    // four fields, out of range).
    static double startOffset(const std::string& startTimecode, double frameRate);
    // Hours, minutes, seconds, frames; all 0 when the sum is not finite or out of range.
    static std::array<std::int64_t, 4> parts(double time, const std::string& startTimecode, double frameRate);
    static std::string string(double time, const std::string& startTimecode, double frameRate);
};

} // namespace kadro
