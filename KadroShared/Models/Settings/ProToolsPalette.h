#pragma once
// Pro Tools' track colour palette: 3 rows of 23 cells. Index i belongs to row i / 23 + 1 and
// column i % 23 + 1.
#include "KadroShared/Models/Settings/ProToolsPaletteCell.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kadro {

class ProToolsPalette {
public:
    static constexpr std::size_t rows = 3;
    static constexpr std::size_t columns = 23;
    static constexpr std::size_t count = rows * columns;
    using Table = std::array<std::uint32_t, count>;

    // The current palette, ARGB per cell.
    static const Table colors;
    // The first-generation palette, used only to translate stored colours.
    static const Table v1Colors;

    static ProToolsPaletteCell cell(std::size_t index) {
        return {static_cast<std::int64_t>(index / columns + 1),
                static_cast<std::int64_t>(index % columns + 1)};
    }
    // The cell whose current colour equals `argb` in all 32 bits; none for any other value.
    static std::optional<ProToolsPaletteCell> cellFor(std::uint32_t argb);
    // None for a cell outside the palette.
    static std::optional<std::size_t> index(ProToolsPaletteCell cell);
    // The current colour at the index of a first-generation colour; any other colour unchanged.
    static std::uint32_t translated(std::uint32_t color);
};

} // namespace kadro
