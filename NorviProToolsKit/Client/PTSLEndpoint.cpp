/*
 * Chooses the service port: the environment's text is parsed strictly, and an unset or refused
 * value quietly gives the default.
 */
#include "NorviProToolsKit/Client/PTSLEndpoint.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace norvi::protools {

std::optional<std::int64_t> PTSLEndpoint::parsePort(const char* text) {
    if (!text || !*text) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    // from_chars stops at the first non-digit, so "80x" yields 80 but is refused because end
    // points at 'x'.
    if (error != std::errc() || *end != '\0' || value < 1 || value > 65535) return std::nullopt;
    return value;
}

std::int64_t PTSLEndpoint::configuredPort() {
    return parsePort(std::getenv(portVariable)).value_or(port);
}

} // namespace norvi::protools
