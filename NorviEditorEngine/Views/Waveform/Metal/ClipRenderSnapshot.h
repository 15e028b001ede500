#pragma once

#include "KadroShared/Core/Coding/Uuid.h"
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"

#include <cstdint>
#include <vector>

namespace norvi::editor {

// What drawing one clip in the overlay needs; times in seconds.
struct ClipRenderSnapshot {
    kadro::Uuid clipID;
    std::int64_t row = 0; // the index of the clip's lane
    double startTime = 0;
    double duration = 0;
    double sourceStart = 0;
    double sampleRate = 0;
    std::vector<PeakPyramid> pyramids; // one per channel, shared with the clip's model
    std::vector<float> channelPeaks;   // the largest magnitude per channel within the clip's window
    std::uint32_t colorRGB = 0;

    double endTime() const noexcept { return startTime + duration; }
    bool operator==(const ClipRenderSnapshot&) const = default;
};

} // namespace norvi::editor
