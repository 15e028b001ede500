#pragma once
#include "NorviEditorEngine/Models/Track/WaveformPeak.h"
#include "NorviEditorEngine/Models/Waveform/Level.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace norvi::editor {

// The min/max/RMS summary of one channel: a base level of fixed-size bins and coarser levels above
// it, each with half as many bins, up to a single bin. Immutable once built; copies share the levels.
class PeakPyramid {
public:
    // No levels at all (a placeholder; a built pyramid always has its base level).
    PeakPyramid();
    // Builds every level from the base bins. The arrays must satisfy the invariants of `Level`.
    PeakPyramid(std::vector<float> baseMins, std::vector<float> baseMaxs, std::vector<float> baseRMS,
                std::int64_t baseBinSize);
    // Takes levels as they are (finest first).
    explicit PeakPyramid(std::vector<Level> levels);

    const std::vector<Level>& levels() const noexcept { return *levels_; }
    std::int64_t levelCount() const noexcept { return std::int64_t(levels_->size()); }
    std::int64_t binSize(std::int64_t level) const { return at(level).binSize; }
    std::int64_t binCount(std::int64_t level) const { return std::int64_t(at(level).mins.size()); }
    bool hasRMS() const noexcept { return !levels_->empty() && !levels_->front().rms.empty(); }

    // Runs `body(mins, maxs)` over read-only views of one level.
    template <class Body> decltype(auto) withLevel(std::int64_t level, Body&& body) const {
        const Level& l = at(level);
        return body(std::span<const float>(l.mins), std::span<const float>(l.maxs));
    }
    // Runs `body(rms)` over a read-only view of one level's RMS values.
    template <class Body> decltype(auto) withRMS(std::int64_t level, Body&& body) const {
        return body(std::span<const float>(at(level).rms));
    }

    WaveformPeak peak(std::int64_t level, std::int64_t bin) const;
    float rms(std::int64_t level, std::int64_t bin) const;

    // The peak over the samples lower ..< upper, read from as few bins as the levels allow; nothing
    // for an empty range or one wholly outside the audio.
    std::optional<WaveformPeak> peakInSampleRange(std::int64_t lower, std::int64_t upper) const;

    // The coarsest level whose bins are not wider than one pixel (0 for NaN, the last for +infinity).
    std::int64_t level(double forSamplesPerPixel) const noexcept;

    // Whether both pyramids read the very same level storage (an identity check, not a comparison).
    bool sharesStorageWith(const PeakPyramid& other) const noexcept { return levels_ == other.levels_; }

    bool operator==(const PeakPyramid& other) const { return levels_ == other.levels_ || levels() == other.levels(); }

private:
    const Level& at(std::int64_t level) const { return (*levels_)[std::size_t(level)]; }

    std::shared_ptr<const std::vector<Level>> levels_;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::PeakPyramid> {
    std::size_t operator()(const norvi::editor::PeakPyramid& pyramid) const noexcept;
};
