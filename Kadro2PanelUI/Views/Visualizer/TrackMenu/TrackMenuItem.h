#pragma once
// One item of a track header's context menu, as a plain value that the menu is built from and tests read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct TrackMenuItem {
    std::string title;
    std::string symbol;                 // icon of the shared set; empty: none
    std::optional<std::uint32_t> swatch; // ARGB colour chip shown in place of a symbol
    bool isDestructive = false;         // drawn in the destructive red
    bool isChecked = false;
    std::function<void()> handler;      // none for an item that only opens its submenu
    std::vector<TrackMenuItem> submenu;
};

} // namespace kadro
