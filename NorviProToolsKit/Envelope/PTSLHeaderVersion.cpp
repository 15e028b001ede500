/*
 * Picks the request-header format from a version text by reading its year and minor number and
 * comparing them with 2025.6.
 */
#include "NorviProToolsKit/Envelope/PTSLHeaderVersion.h"

#include <charconv>
#include <string_view>

namespace norvi::protools {

namespace {

std::optional<std::int64_t> decimal(std::string_view text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "6" passes, "6b" and "" do not.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace

PTSLHeaderVersion PTSLHeaderVersion::preferred(const std::optional<std::string>& proToolsVersion) {
    if (!proToolsVersion) return current();
    const std::string_view text = *proToolsVersion;
    const auto firstDot = text.find('.');
    auto year = decimal(text.substr(0, firstDot));
    if (!year) return current();
    // Short years count from 2000: "24.3" is 2024.
    if (*year < 100) *year += 2000;
    std::int64_t minor = 0;
    if (firstDot != std::string_view::npos) {
        const auto rest = text.substr(firstDot + 1);
        // "2025.6.1" gives 6; a missing or unreadable minor counts as 0, so "2025" gets the
        // major-only 5.
        minor = decimal(rest.substr(0, rest.find('.'))).value_or(0);
    }
    const bool old = *year < 2025 || (*year == 2025 && minor < 6);
    return old ? legacy(5) : current();
}

} // namespace norvi::protools
