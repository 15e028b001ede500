#pragma once
#include "NorviEditorEngine/Models/Timeline/TimelineGeometry.h"
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"

#include <cstdint>
#include <vector>

namespace norvi::editor {

// The decoded description of one audio file: its rate, length, channels and one pyramid per channel.
// Copies share the peak data.
struct TrackModel {
    double sampleRate = 0;
    std::int64_t frameCount = 0;
    std::int64_t channelCount = 0;
    std::vector<PeakPyramid> pyramids;
    double duration = 0; // frameCount / sampleRate, or 0 when the rate is not positive

    TrackModel() = default;
    TrackModel(double sampleRate, std::int64_t frameCount, std::int64_t channelCount, std::vector<PeakPyramid> pyramids);

    TimelineGeometry geometry(double pointsPerSecond) const { return {sampleRate, pointsPerSecond}; }

    bool operator==(const TrackModel&) const = default;
};

} // namespace norvi::editor

// Every field in declaration order; 0 and -0 hash alike.
template <> struct std::hash<norvi::editor::TrackModel> {
    std::size_t operator()(const norvi::editor::TrackModel& model) const noexcept;
};
