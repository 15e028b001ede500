#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro::base64 {

std::string encode(const std::vector<std::uint8_t>& bytes);
// Standard alphabet with padding; whitespace is skipped. None for anything else.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace kadro::base64
