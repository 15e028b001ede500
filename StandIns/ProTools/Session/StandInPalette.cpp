/*
 * Keeps the palette as one flat table indexed from 0, and turns window cells, counted from 1, into
 * such indexes. The text form goes through the same lookup as the number, so both refuse the same
 * positions. A cell outside the grid gives no position, while a position outside the table is an
 * error.
 */
#include "StandIns/ProTools/Session/StandInPalette.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <cstdio>

namespace standin {

namespace {

// The host's palette as its Color Palette window shows it, left to right and top to bottom: row 1
// (bright) holds positions 0 to 22, row 2 (dark) 23 to 45, row 3 (darker) 46 to 68.
constexpr std::array<std::uint32_t, StandInPalette::count> colours{
    0xFF2C00FCu, 0xFF5600FCu, 0xFF8800FCu, 0xFFBF00FCu, 0xFFBE00C0u, 0xFFBD0088u, 0xFFBD0054u, 0xFFBC000Du,
    0xFFBD1E0Du, 0xFFBD520Eu, 0xFFBE8911u, 0xFFC0C514u, 0xFF89C511u, 0xFF57C610u, 0xFF2EC60Fu, 0xFF1CC60Eu,
    0xFF1EC654u, 0xFF20C488u, 0xFF23C3C1u, 0xFF27C1FDu, 0xFF2184FCu, 0xFF1C4AFCu, 0xFF1900FCu, 0xFF1E00A3u,
    0xFF3700A3u, 0xFF5500A3u, 0xFF7400A4u, 0xFF7C0089u, 0xFF7B0066u, 0xFF7A0046u, 0xFF7A000Bu, 0xFF7A120Bu,
    0xFF7A310Cu, 0xFF7B510Du, 0xFF898010u, 0xFF66800Eu, 0xFF48800Du, 0xFF2D800Cu, 0xFF18800Cu, 0xFF158033u,
    0xFF167F51u, 0xFF1A8C7Eu, 0xFF1D8DA4u, 0xFF1969A4u, 0xFF1646A3u, 0xFF1423A3u, 0xFF14005Fu, 0xFF21005Fu,
    0xFF31005Fu, 0xFF41005Fu, 0xFF4B0057u, 0xFF470042u, 0xFF470031u, 0xFF47000Bu, 0xFF470C0Bu, 0xFF471C0Bu,
    0xFF472C0Cu, 0xFF574D0Fu, 0xFF424A0Cu, 0xFF324A0Cu, 0xFF234A0Cu, 0xFF154B0Bu, 0xFF0F4A1Du, 0xFF0F4A2Cu,
    0xFF14594Cu, 0xFF16595Fu, 0xFF14475Fu, 0xFF13355Fu, 0xFF11225Fu,
};

} // namespace

std::uint32_t StandInPalette::argb(std::int64_t position) {
    // Checked while still signed: a negative position cast to size_t would become a huge index.
    if (position < 0 || position >= count)
        throw StandInRefusal::invalid("Palette position " + std::to_string(position) +
                                      " is outside the palette");
    return colours[static_cast<std::size_t>(position)];
}

std::string StandInPalette::text(std::int64_t position) {
    // "#", eight hex digits and the closing null take 10 of the 12 characters.
    char out[12];
    // The zero-padded width keeps all eight digits, so position 0 gives "#FF2C00FC".
    std::snprintf(out, sizeof out, "#%08X", static_cast<unsigned>(argb(position)));
    return out;
}

std::optional<std::int64_t> StandInPalette::position(std::int64_t row, std::int64_t column) {
    // The column needs its own check: row 1, column 24 would otherwise compute to 23, the first
    // cell of row 2.
    if (row < 1 || row > rows || column < 1 || column > columns) return std::nullopt;
    // Row 3, column 22 gives 2 * 23 + 21 = 67, the same as `defaultPosition`; the last cell, row
    // 3, column 23, gives 68.
    return (row - 1) * columns + (column - 1);
}

} // namespace standin
