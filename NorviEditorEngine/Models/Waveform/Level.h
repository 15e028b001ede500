#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace norvi::editor {

// One level of a peak pyramid: per bin the smallest and largest sample and (optionally) the RMS.
// `maxs` is as long as `mins`; `rms` is empty or as long as `mins`.
struct Level {
    std::vector<float> mins;
    std::vector<float> maxs;
    std::vector<float> rms;
    std::int64_t binSize = 0;

    bool operator==(const Level&) const = default;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::Level> {
    std::size_t operator()(const norvi::editor::Level& level) const noexcept;
};
