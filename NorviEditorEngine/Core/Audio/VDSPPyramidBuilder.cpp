/*
 * Cuts a stream of samples into bins of fixed size and keeps the extremes of each, plus the RMS on
 * request. Chunk borders don't shift the bins, because a short tail waits in `remainder_` for the
 * next chunk. makePyramid closes that tail as a short bin, so samples appended afterwards start a
 * new one.
 */
#include "NorviEditorEngine/Core/Audio/VDSPPyramidBuilder.h"

#include "NorviEditorEngine/Core/Audio/VectorMath.h"

#include <stdexcept>
#include <string>

namespace norvi::editor {

VDSPPyramidBuilder::VDSPPyramidBuilder(std::int64_t baseBinSize, bool computesRMS)
    : baseBinSize_(baseBinSize), computesRMS_(computesRMS) {
    if (baseBinSize < 1)
        throw std::invalid_argument("base bin size must be at least 1 sample, got " + std::to_string(baseBinSize));
    remainder_.reserve(std::size_t(baseBinSize));
}

void VDSPPyramidBuilder::append(std::span<const float> samples) {
    if (samples.empty()) return;
    const auto binSize = std::size_t(baseBinSize_);
    std::size_t offset = 0;
    if (!remainder_.empty()) {
        // With bins of 4 and 3 samples pending, a chunk of 6 gives a need of 1: that bin is
        // emitted, then one whole bin straight from the chunk, and 1 sample is left pending.
        const std::size_t need = binSize - remainder_.size();
        if (samples.size() < need) {
            remainder_.insert(remainder_.end(), samples.begin(), samples.end());
            return;
        }
        remainder_.insert(remainder_.end(), samples.begin(), samples.begin() + std::ptrdiff_t(need));
        emit(remainder_);
        remainder_.clear();
        offset = need;
    }
    for (; samples.size() - offset >= binSize; offset += binSize) emit(samples.subspan(offset, binSize));
    remainder_.insert(remainder_.end(), samples.begin() + std::ptrdiff_t(offset), samples.end());
}

void VDSPPyramidBuilder::emit(std::span<const float> bin) {
    if (computesRMS_) {
        const auto summary = vectormath::summarise(bin);
        mins_.push_back(summary.min);
        maxs_.push_back(summary.max);
        rms_.push_back(summary.rms);
        return;
    }
    mins_.push_back(vectormath::minimum(bin));
    maxs_.push_back(vectormath::maximum(bin));
}

PeakPyramid VDSPPyramidBuilder::makePyramid() {
    if (!remainder_.empty()) {
        emit(remainder_);
        remainder_.clear();
    }
    return PeakPyramid(mins_, maxs_, rms_, baseBinSize_);
}

// Counts of zero or less are ignored; a negative one would turn into a huge size in the cast.
void VDSPPyramidBuilder::reserveCapacity(std::int64_t binCount) {
    if (binCount <= 0) return;
    mins_.reserve(std::size_t(binCount));
    maxs_.reserve(std::size_t(binCount));
    if (computesRMS_) rms_.reserve(std::size_t(binCount));
}

} // namespace norvi::editor
