#pragma once
#include <cstdint>
#include <string>

namespace morvane {

// The timeline's rates and start timecode. Defaults stand in when the file gives nothing.
struct SessionFacts {
    std::int64_t sampleRate = 48000;          // samples per second
    double timecodeRate = 25.0;               // frames per second, fractional rates kept
    std::string timecodeStart = "00:00:00:00";
    std::int64_t timecodeStartFrames = 0;     // the start as a count of timecode frames
    double tcSlotEditRate = 25.0;             // the rate at which the start's frames pass
    bool timecodeDropFrame = false;           // the start's timecode numbers its frames drop-frame

    bool operator==(const SessionFacts&) const = default;
};

} // namespace morvane
