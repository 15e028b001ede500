#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// The host's track colour palette: 69 ARGB colours in 3 rows of 23 cells, numbered row by row. The
// scripting service (GetColorPalette, SetTrackColor) and the Color Palette window both read it, so a
// cell gives one colour by either route.
class StandInPalette {
public:
    static constexpr std::int64_t rows = 3;
    static constexpr std::int64_t columns = 23;
    static constexpr std::int64_t count = rows * columns;
    // The colour an audio track gets from "Default": row 3, column 22.
    static constexpr std::int64_t defaultPosition = 2 * columns + 21;

    // The ARGB colour at a 0-based position; refuses a position outside the palette.
    static std::uint32_t argb(std::int64_t position);
    // "#AARRGGBB", as the track list and GetColorPalette write it.
    static std::string text(std::int64_t position);
    // The 0-based position of a cell counted from 1; none outside the palette.
    static std::optional<std::int64_t> position(std::int64_t row, std::int64_t column);
};

} // namespace standin
