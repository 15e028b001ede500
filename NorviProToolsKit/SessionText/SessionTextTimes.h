#pragma once
// Event times of a session text in any form the workstation exports, as samples from the session's
// start: samples, timecode (at the session's rate) and feet+frames (35 mm film at 24 frames a second),
// each with or without hundredths of a frame, and minutes:seconds (to the second, or to the
// millisecond with subframes). Bars|beats depend on the tempo and are refused.
#include "KadroShared/Core/Utils/FrameRate.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace norvi::protools {

class SessionTextTimes {
public:
    // From the header's "SAMPLE RATE", "TIMECODE FORMAT" and "SESSION START TIMECODE" texts.
    SessionTextTimes(std::string_view sampleRate, std::string_view timecodeFormat, std::string_view sessionStart);

    // Whether a "TIMECODE FORMAT" text counts drop frame ("29.97 Drop Frame", not "Non-Drop").
    static bool saysDropFrame(std::string_view timecodeFormat);
    // The "SESSION START TIMECODE" text as a label, drop frame when the format says so whichever
    // separator it is written with; none when it is no label.
    static std::optional<kadro::TimecodeLabel> sessionStartLabel(std::string_view sessionStart,
                                                                 std::string_view timecodeFormat);

    // A start or end cell, or a duration cell (timecode durations count from zero, not from the
    // session's start); none when the cell is no time. Throws SessionTextError for bars|beats.
    std::optional<std::int64_t> position(std::string_view cell) const { return read(cell, true); }
    std::optional<std::int64_t> duration(std::string_view cell) const { return read(cell, false); }
    // Whether the cell is written as timecode (three ":" or ";" separators).
    static bool isTimecode(std::string_view cell);
    std::int64_t sampleRate() const { return sampleRate_; }

private:
    std::optional<std::int64_t> read(std::string_view cell, bool fromSessionStart) const;
    // A label and its hundredths of a frame, as the session's rate and drop frame count them.
    std::optional<double> timecodeFrames(std::pair<std::string_view, double> cell) const;
    // Frames as samples, from the session's start (wrapping past midnight) when asked; none for none.
    std::optional<std::int64_t> positionOf(std::optional<double> frames, bool fromSessionStart) const;
    std::optional<double> feetFrames(std::string_view cell) const;
    std::int64_t samplesOfFrames(double frames) const;

    std::int64_t sampleRate_ = 48000;
    kadro::FrameRate rate_{30, 30, 1,
                           false}; // the format's number and drop frame, as FrameRate::of reads them
    double startFrames_ = 0;
    double dayFrames_ = 0;
};

} // namespace norvi::protools
