#pragma once
#include <cstdint>
#include <string>

namespace standin {

// One channel of a clip on a track: `start` on the timeline (from the session start) and its part of
// the file, all in samples. A stereo clip is two of these, channels 1 and 2, sharing name and id.
struct StandInClip {
    std::string name{};
    std::string fileId{};
    std::string track{};
    std::int64_t start = 0;
    std::int64_t sourceStart = 0;
    std::int64_t sourceEnd = 0;
    std::string clipId{};     // the clip list's identifier; empty: none given
    std::int64_t channel = 1; // the track's channel it plays on, from 1

    std::int64_t length() const { return sourceEnd - sourceStart; }
    std::int64_t end() const { return start + length(); }
    bool operator==(const StandInClip&) const = default;
};

} // namespace standin
