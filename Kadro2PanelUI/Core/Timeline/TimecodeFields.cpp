#include "Kadro2PanelUI/Core/Timeline/TimecodeFields.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kadro {

namespace {

std::optional<std::int64_t> field(std::string_view piece) {
    std::string_view digits = piece;
    if (digits.starts_with('+') || digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    if (piece.starts_with('+')) piece.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

} // namespace

std::vector<std::optional<std::int64_t>> TimecodeFields::parse(std::string_view text) {
    std::vector<std::optional<std::int64_t>> out;
    for (;;) {
        const auto colon = text.find(':');
        out.push_back(field(text.substr(0, colon)));
        if (colon == std::string_view::npos) return out;
        text.remove_prefix(colon + 1);
    }
}

std::optional<std::int64_t> TimecodeFields::wholeSeconds(std::int64_t hours, std::int64_t minutes,
                                                         std::int64_t seconds) {
    const auto h = checkedMul(hours, 3600);
    const auto m = checkedMul(minutes, 60);
    if (!h || !m) return std::nullopt;
    return checkedAdd(checkedAdd(*h, *m), seconds);
}

std::string TimecodeFields::text(std::int64_t hours, std::int64_t minutes, std::int64_t seconds, std::int64_t frames) {
    char out[96];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds), static_cast<long long>(frames));
    return out;
}

bool TimecodeFields::fitsInteger(double value) {
    return std::isfinite(value) && value >= -9.2e18 && value <= 9.2e18;
}

} // namespace kadro
