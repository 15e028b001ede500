#pragma once
#include "Morvane/CFB/Bytes.h"
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// UTF-16LE bytes to UTF-8 text; nothing when they do not decode (odd length, lone surrogate).
std::optional<std::string> decodeUTF16LE(std::span<const std::uint8_t> bytes);

// UTF-16LE bytes up to the first NUL unit as UTF-8, a lone surrogate as U+FFFD, an odd last byte ignored.
std::string decodeUTF16LEReplacing(std::span<const std::uint8_t> bytes);
// UTF-8 text to UTF-16LE bytes without terminator; nothing when the text is not valid UTF-8.
std::optional<Bytes> encodeUTF16LE(std::string_view text);

} // namespace morvane
