#pragma once
#include <compare>
#include <cstdint>

namespace morvane {

// A clip's place in the session: track index and clip index, both from 0. The key of per-clip files.
struct TrackClip {
    std::int64_t track = 0;
    std::int64_t clip = 0;

    auto operator<=>(const TrackClip&) const = default;
};

} // namespace morvane
