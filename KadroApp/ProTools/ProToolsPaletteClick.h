#pragma once
// How a cell of Pro Tools' Color Palette was hit when colouring the selection.
#include "KadroShared/Core/Coding/EnumTexts.h"

namespace kadro {

enum class ProToolsPaletteClick {
    pressedCell,    // the cell's press action
    clickedCell,    // a click at the cell's own frame
    clickedGrid,    // a click at the cell's place in the palette table's grid
    clickedV1Offset // a click at the fixed offsets of the first palette layout
};

template <> struct EnumTexts<ProToolsPaletteClick> {
    static constexpr auto table = textTable<ProToolsPaletteClick>({
        {ProToolsPaletteClick::pressedCell, "pressedCell"},
        {ProToolsPaletteClick::clickedCell, "clickedCell"},
        {ProToolsPaletteClick::clickedGrid, "clickedGrid"},
        {ProToolsPaletteClick::clickedV1Offset, "clickedV1Offset"},
    });
};

} // namespace kadro
