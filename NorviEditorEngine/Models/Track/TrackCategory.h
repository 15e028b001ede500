#pragma once
#include "KadroShared/Models/Project/Hashing.h"

#include <cstdint>
#include <string>

namespace norvi::editor {

// The name and colour (0xRRGGBB; bits 24-31 unread) a lane is shown with.
struct TrackCategory {
    std::string name;
    std::uint32_t color = 0;

    bool operator==(const TrackCategory&) const = default;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::TrackCategory> {
    std::size_t operator()(const norvi::editor::TrackCategory& category) const noexcept {
        return kadro::hashValues(category.name, category.color);
    }
};
