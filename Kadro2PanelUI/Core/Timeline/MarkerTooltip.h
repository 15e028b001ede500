#pragma once
// The content of one marker tooltip: a heading, an accent colour, an optional detail line and rows.
#include "KadroShared/Models/Project/Marker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct MarkerTooltip {
    enum class Style { boundary, comment };
    struct Row {
        std::string label;
        std::string value;
        bool operator==(const Row&) const = default;
    };

    Style style = Style::comment;
    std::string title;
    std::uint32_t colorARGB = 0;
    std::optional<std::string> detail;
    std::vector<Row> rows;

    bool operator==(const MarkerTooltip&) const = default;

    // A comment marker's tooltip: its comment (when not empty), timecode, position, sample and type.
    static MarkerTooltip comment(const Marker& marker, const std::string& startTimecode, std::int64_t sampleRate,
                                 double frameRate);
};

} // namespace kadro
