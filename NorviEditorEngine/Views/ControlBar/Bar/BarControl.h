#pragma once

#include <string>
#include <vector>

namespace norvi::editor {

// One button or switch of the control bar as it is shown: symbol, help (also its tooltip), the name
// assistive tools announce, whether it is disabled, destructive, drawn secondary or switched on.
struct BarControl {
    std::string symbol;
    std::string help;
    std::string accessibilityLabel; // the help text unless given
    bool disabled = false;
    bool destructive = false;
    bool secondary = false;
    bool isOn = false;

    // The pointing-hand cursor follows the enablement.
    bool showsLinkCursor() const noexcept { return !disabled; }
    bool operator==(const BarControl&) const = default;
};

// A menu of the bar: its label, width, help and accessibility texts, and its items with their check marks.
struct BarMenu {
    struct Item {
        std::string label;
        bool checked = false;
        bool operator==(const Item&) const = default;
    };
    std::string label;
    double width = 0;
    std::string help;
    std::string accessibilityLabel;
    std::string accessibilityValue;
    std::vector<Item> items;
    bool operator==(const BarMenu&) const = default;
};

// The groups of the bar's row, in the order they may stand.
enum class BarSegment { markers, transport, lcd, snap, tempo, gridResolution, secondsGrid, zoom, accessory };

} // namespace norvi::editor
