#pragma once
#include <cstdint>
#include <string>

namespace morvane {

// How the timeline's timecode labels count: whole label frames per label second, the real rate at
// which frames pass (29.97 for a 30-frame timecode on a 30000/1001 slot) and drop-frame numbering.
struct TimecodeCounting {
    std::int64_t fps = 25;
    double frameRate = 25.0;
    bool dropFrame = false; // honoured at multiples of 30 frames per second, the rates that drop

    // The counting of a session's timecode: `fps` label frames a second at `frameRate` real ones.
    static TimecodeCounting of(double frameRate, bool dropFrame);

    // "HH:MM:SS:FF" of a frame count from zero, "HH:MM:SS;FF" when the count drops frame numbers.
    std::string label(std::int64_t frames) const;
    // The frame holding `samples` counted from zero, allowing for the sample a truncated conversion lost.
    std::int64_t frames(std::int64_t samples, std::int64_t sampleRate) const;
    // Frame numbers skipped at each minute that is not a tenth minute (0 without drop-frame).
    std::int64_t droppedPerMinute() const;

    bool operator==(const TimecodeCounting&) const = default;
};

} // namespace morvane
