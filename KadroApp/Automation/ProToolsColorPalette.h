#pragma once
// Pro Tools' "Color Palette" window: opened through Window › Color Palette when needed, a swatch
// reached by row and column (from 1) in four ways, tried in order: the cell's own press, a click at
// the cell's frame, a click on the table's 3-row grid, a click at the first layout's fixed offsets.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/ProToolsKeyboard.h"
#include "KadroApp/ProTools/ProToolsPaletteClick.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace kadro {

class ProToolsColorPalette {
public:
    ProToolsColorPalette() = delete;

    static constexpr int gridRows = 3;
    static constexpr int defaultColumns = 23;

    // The palette window, opened when it is not open yet.
    static asio::awaitable<AXNode> open(AXNode application, ConditionWait wait);
    // True when an open palette was closed; false when none was open.
    static asio::awaitable<bool> close(AXNode application, ConditionWait wait);
    static asio::awaitable<std::optional<AXNode>> table(AXNode window);
    static asio::awaitable<std::vector<AXNode>> rows(AXNode table);
    static asio::awaitable<std::optional<AXNode>> cell(std::int64_t row, std::int64_t column, AXNode table);
    // Colours the selection with the cell; how it was reached. A click needs Pro Tools in front.
    static asio::awaitable<ProToolsPaletteClick> click(std::int64_t row, std::int64_t column,
                                                       AXNode application, ProToolsKeyboard keyboard,
                                                       ConditionWait wait);
};

} // namespace kadro
