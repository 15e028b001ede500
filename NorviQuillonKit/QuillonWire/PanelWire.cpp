/*
 * Parses dotted build strings into numbers and compares them component by component, so that
 * "1.10" ranks above "1.9".
 */
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include <algorithm>
#include <limits>

namespace quillon {

namespace {
std::optional<std::uint64_t> parseComponent(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so `value` cannot overflow. The largest value ends in 5: with
        // 1844674407370955161 read so far, a 5 is accepted and a 6 refused.
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}
} // namespace

std::optional<std::vector<std::uint64_t>> PanelWire::parseBuild(std::string_view text) {
    std::vector<std::uint64_t> out;
    while (true) {
        auto dot = text.find('.');
        // Without a dot, substr takes all the remaining text. A trailing dot, as in "1.", leaves
        // an empty last component and so no result.
        auto value = parseComponent(text.substr(0, dot));
        if (!value) return std::nullopt;
        out.push_back(*value);
        if (dot == std::string_view::npos) return out;
        text.remove_prefix(dot + 1);
    }
}

bool PanelWire::buildIsAtLeast(std::string_view a, std::string_view b) {
    auto left = parseBuild(a);
    auto right = parseBuild(b);
    if (!left || !right) return false;
    for (std::size_t i = 0; i < std::max(left->size(), right->size()); ++i) {
        // Padding with 0 makes "1.2" and "1.2.0" equal.
        std::uint64_t x = i < left->size() ? (*left)[i] : 0;
        std::uint64_t y = i < right->size() ? (*right)[i] : 0;
        if (x != y) return x > y;
    }
    return true;
}

} // namespace quillon
