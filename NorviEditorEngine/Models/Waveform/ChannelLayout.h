#pragma once
#include <cstdint>

namespace norvi::editor {

// Splits a height among channel lanes, top to bottom, with `spacing` between neighbours.
class ChannelLayout {
public:
    struct Lane {
        double top = 0;
        double height = 0;
        bool operator==(const Lane&) const = default;
    };

    static Lane lane(std::int64_t channel, std::int64_t of, double totalHeight, double spacing);
};

} // namespace norvi::editor
