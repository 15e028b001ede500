#pragma once
// Locale-free decimal text of integers ("-480", "48000"), and counts with their noun ("1 file", "5 files").
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace kadro {

template <std::integral T> std::string decimalText(T value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

// The count and its noun: `singular` for 1 only, zero included in the plural.
template <std::integral T>
std::string countText(T count, std::string_view singular, std::string_view plural) {
    return decimalText(count) + " " + std::string(count == 1 ? singular : plural);
}

} // namespace kadro
