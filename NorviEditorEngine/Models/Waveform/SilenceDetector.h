#pragma once
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"

#include <optional>
#include <vector>

namespace norvi::editor {

// The sounding parts of a clip, found from its peaks: bins at or above a threshold form runs, runs
// closer than a minimum silence are joined, and joined runs shorter than a minimum length dropped.
class SilenceDetector {
public:
    // A sounding region in seconds from the start of the analysed material.
    struct Segment {
        double start = 0;
        double end = 0;
        double duration() const noexcept { return end - start; }
        bool operator==(const Segment&) const = default;
    };

    static std::vector<Segment> segments(const std::vector<float>& amplitudes, double binDuration, float threshold,
                                         double minSilence, double minSegment);
    // From the finest level; without a threshold, 10 % of the loudest bin but never below 0.01.
    static std::vector<Segment> segments(const PeakPyramid& in, double sampleRate, std::optional<float> threshold,
                                         double minSilence, double minSegment);
    // max(floor, peak × ratio); the floor when the product is not a number.
    static float adaptiveThreshold(float forPeak, float ratio, float floor);
};

} // namespace norvi::editor
