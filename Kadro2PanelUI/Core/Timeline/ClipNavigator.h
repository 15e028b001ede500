#pragma once
// Clip stepping on one project track: the clips' spans in samples and the next and previous start.
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kadro {

struct ClipNavigator {
    ClipNavigator() = delete;

    // A clip's extent on the timeline, the end excluded.
    struct Span {
        std::int64_t start = 0;
        std::int64_t end = 0;
        bool operator==(const Span&) const = default;
    };

    // In the track's order, unsorted; a clip the project lacks spans nothing.
    static std::vector<Span> spans(const Track& of, const Project& in);
    // The smallest start after the sample.
    static std::optional<std::int64_t> next(std::int64_t after, const std::vector<Span>& in);
    // More than a second into a clip: its start; else the start before it (or its own); between clips
    // the last start before the sample.
    static std::optional<std::int64_t> previous(std::int64_t before, const std::vector<Span>& in, std::int64_t sampleRate);
};

} // namespace kadro
