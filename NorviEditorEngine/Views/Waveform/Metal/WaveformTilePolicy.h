#pragma once

#include <bit>
#include <cstdint>

namespace norvi::editor {

class WaveformTilePolicy {
public:
    // 1 below 2 columns, else the smallest power of two not below the count.
    static std::int64_t capacityClass(std::int64_t forColumnCount) {
        if (forColumnCount < 2) return 1;
        return std::int64_t(std::bit_ceil(std::uint64_t(forColumnCount)));
    }
};

} // namespace norvi::editor
