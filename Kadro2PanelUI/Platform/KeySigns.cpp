/*
 * Rewrites modifier signs as key names in a single pass from left to right, copying everything
 * else.
 */
#include "Kadro2PanelUI/Platform/KeySigns.h"

#include <array>
#include <utility>

namespace kadro {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> keyNames{{
    {"\u21E7", "Shift"}, {"\u2318", "Ctrl"}, {"\u2325", "Alt"}, {"\u2303", "Meta"}}};

} // namespace

std::string KeySigns::native(std::string_view text, bool mac) {
    if (mac) return std::string(text);
    std::string out;
    while (!text.empty()) {
        bool matched = false;
        for (const auto& [s, name] : keyNames) {
            if (!text.starts_with(s)) continue;
            out += std::string(name) + "+";
            // A sign takes several bytes, so its whole length is removed. "⌘ S" becomes "Ctrl+",
            // loses the space, then copies "S".
            text.remove_prefix(s.size());
            if (text.starts_with(' ')) text.remove_prefix(1);
            matched = true;
            break;
        }
        if (matched) continue;
        // Copies one byte at a time; other multi-byte characters come through whole because their
        // bytes keep their order.
        out += text.front();
        text.remove_prefix(1);
    }
    return out;
}

} // namespace kadro
