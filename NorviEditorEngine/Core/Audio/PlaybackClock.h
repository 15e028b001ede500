#pragma once
#include <cstdint>

namespace norvi::editor {

// Turns a player's elapsed samples into an absolute frame of its file.
struct PlaybackClock {
    std::int64_t seekFrame = 0; // where the current scheduling started
    double sampleRate = 44100;  // the file's
    std::int64_t frameLength = 0;

    std::int64_t absoluteFrame(std::int64_t elapsedSamples) const;
    double time(std::int64_t frame) const { return double(frame) / sampleRate; }

    bool operator==(const PlaybackClock&) const = default;
};

} // namespace norvi::editor
