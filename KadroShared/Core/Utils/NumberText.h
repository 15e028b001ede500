#pragma once
// Locale-free decimal text of integers ("-480", "48000").
#include <charconv>
#include <concepts>
#include <string>

namespace kadro {

template <std::integral T> std::string decimalText(T value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

} // namespace kadro
