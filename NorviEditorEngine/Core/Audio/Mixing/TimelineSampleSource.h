#pragma once
#include <cstdint>
#include <variant>
#include <vector>

namespace norvi::editor {

// Where a clip lies on the timeline and in its file; seconds.
struct ClipTiming {
    double startTime = 0;
    double duration = 0;
    double sourceStart = 0;
    bool operator==(const ClipTiming&) const = default;
};

// A lane's map of the timeline: what plays at an output frame.
struct TimelineSampleSource {
    struct Clip {
        std::int64_t index = 0;
        double sourceTime = 0; // seconds into the clip's file
        std::int64_t frames = 0;
        bool operator==(const Clip&) const = default;
    };
    struct Silence {
        std::int64_t frames = 0; // until the next clip
        bool operator==(const Silence&) const = default;
    };
    struct EndOfContent {
        bool operator==(const EndOfContent&) const = default;
    };
    using Segment = std::variant<Clip, Silence, EndOfContent>;

    std::vector<ClipTiming> clips; // in start order
    double outputRate = 48000;

    Segment segment(std::int64_t timelineFrame) const;
};

} // namespace norvi::editor
