#pragma once

#include <cstddef>
#include <string>

namespace kadro::shim::QuillonTask {

// Strict UTF-8: no overlong form, no surrogate, nothing above U+10FFFF, no truncated sequence. A null
// pointer is valid only with length 0.
bool IsValidUTF8(const void* data, size_t length);
inline bool IsValidUTF8(const std::string& text) { return IsValidUTF8(text.data(), text.size()); }

inline constexpr size_t kMessageBound = 512;

// The text without NUL bytes, cut to at most 512 bytes on a character boundary.
std::string BoundedMessage(std::string text);

// Sets the bounded text as the refusal message; false, for `return Refuse(...)`.
bool Refuse(std::string& message, std::string text);

}  // namespace kadro::shim::QuillonTask
