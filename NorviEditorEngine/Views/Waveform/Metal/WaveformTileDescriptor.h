#pragma once

#include "KadroShared/Core/Coding/Uuid.h"

#include <cstdint>
#include <functional>

namespace norvi::editor {

// Names a tile: a run of columns of one clip channel at one zoom (source frames per column).
struct WaveformTileDescriptor {
    kadro::Uuid clipID;
    std::int64_t channel = 0;
    std::int64_t firstColumn = 0;
    std::int64_t columnCount = 0;
    double samplesPerPixel = 0;
    bool operator==(const WaveformTileDescriptor&) const = default;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::WaveformTileDescriptor> {
    std::size_t operator()(const norvi::editor::WaveformTileDescriptor& d) const noexcept {
        std::size_t h = std::hash<kadro::Uuid>{}(d.clipID);
        for (std::size_t v : {std::hash<std::int64_t>{}(d.channel), std::hash<std::int64_t>{}(d.firstColumn),
                              std::hash<std::int64_t>{}(d.columnCount),
                              std::hash<double>{}(d.samplesPerPixel == 0 ? 0.0 : d.samplesPerPixel)})
            h = h * 31 + v;
        return h;
    }
};
