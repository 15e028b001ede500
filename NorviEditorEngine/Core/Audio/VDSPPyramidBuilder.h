#pragma once
#include "NorviEditorEngine/Core/Protocols/PyramidBuilding.h"

#include <vector>

namespace norvi::editor {

// The production builder: turns sample chunks into base bins without holding the channel's samples;
// only a tail shorter than one bin is copied, into storage that survives from bin to bin.
class VDSPPyramidBuilder final : public PyramidBuilding {
public:
    // Throws std::invalid_argument when `baseBinSize` is below 1.
    VDSPPyramidBuilder(std::int64_t baseBinSize, bool computesRMS);

    void append(std::span<const float> samples) override;
    // Emits a pending short bin; a second call returns the same pyramid.
    PeakPyramid makePyramid() override;
    void reserveCapacity(std::int64_t binCount) override;

    std::int64_t baseBinSize() const noexcept { return baseBinSize_; }
    bool computesRMS() const noexcept { return computesRMS_; }
    std::size_t remainderCount() const noexcept { return remainder_.size(); }

private:
    void emit(std::span<const float> bin);

    std::int64_t baseBinSize_;
    bool computesRMS_;
    std::vector<float> mins_;
    std::vector<float> maxs_;
    std::vector<float> rms_;
    std::vector<float> remainder_;
};

} // namespace norvi::editor
