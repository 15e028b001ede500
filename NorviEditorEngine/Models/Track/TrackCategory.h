#pragma once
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
