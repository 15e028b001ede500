#include "StandIns/ProTools/Session/StandInPalette.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <cstdio>

namespace standin {

namespace {

// Row 1 bright, row 2 dark, row 3 pale; 23 hues each.
constexpr std::array<std::uint32_t, StandInPalette::count> colours{
    0xFFE62222u, 0xFFE65522u, 0xFFE68822u, 0xFFE6BB22u, 0xFFDDE622u, 0xFFAAE622u, 0xFF77E622u, 0xFF44E622u,
    0xFF22E633u, 0xFF22E666u, 0xFF22E699u, 0xFF22E6CCu, 0xFF22CCE6u, 0xFF2299E6u, 0xFF2266E6u, 0xFF2233E6u,
    0xFF4422E6u, 0xFF7722E6u, 0xFFAA22E6u, 0xFFDD22E6u, 0xFFE622BBu, 0xFFE62288u, 0xFFE62255u, 0xFF992626u,
    0xFF994426u, 0xFF996226u, 0xFF998026u, 0xFF949926u, 0xFF769926u, 0xFF589926u, 0xFF3A9926u, 0xFF269930u,
    0xFF26994Eu, 0xFF26996Cu, 0xFF26998Au, 0xFF268A99u, 0xFF266C99u, 0xFF264E99u, 0xFF263099u, 0xFF3A2699u,
    0xFF582699u, 0xFF762699u, 0xFF942699u, 0xFF992680u, 0xFF992662u, 0xFF992644u, 0xFFF29191u, 0xFFF2AB91u,
    0xFFF2C491u, 0xFFF2DD91u, 0xFFEEF291u, 0xFFD5F291u, 0xFFBBF291u, 0xFFA2F291u, 0xFF91F29Au, 0xFF91F2B3u,
    0xFF91F2CCu, 0xFF91F2E6u, 0xFF91E6F2u, 0xFF91CCF2u, 0xFF91B3F2u, 0xFF919AF2u, 0xFFA291F2u, 0xFFBB91F2u,
    0xFFD591F2u, 0xFFEE91F2u, 0xFFF291DDu, 0xFFF291C4u, 0xFFF291ABu,
};

} // namespace

std::uint32_t StandInPalette::argb(std::int64_t position) {
    if (position < 0 || position >= count)
        throw StandInRefusal::invalid("Palette position " + std::to_string(position) +
                                      " is outside the palette");
    return colours[static_cast<std::size_t>(position)];
}

std::string StandInPalette::text(std::int64_t position) {
    char out[12];
    std::snprintf(out, sizeof out, "#%08X", static_cast<unsigned>(argb(position)));
    return out;
}

std::optional<std::int64_t> StandInPalette::position(std::int64_t row, std::int64_t column) {
    if (row < 1 || row > rows || column < 1 || column > columns) return std::nullopt;
    return (row - 1) * columns + (column - 1);
}

} // namespace standin
