#pragma once
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"

#include <cstdint>
#include <span>

namespace norvi::editor {

// A streaming builder: takes the samples of one channel in order and finishes into its pyramid.
class PyramidBuilding {
public:
    virtual ~PyramidBuilding() = default;
    virtual void append(std::span<const float> samples) = 0;
    virtual PeakPyramid makePyramid() = 0;
    // The expected number of base bins; a hint that builders may ignore.
    virtual void reserveCapacity(std::int64_t binCount) { (void)binCount; }
};

} // namespace norvi::editor
