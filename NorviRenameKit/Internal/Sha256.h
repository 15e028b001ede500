#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace norvi::rename {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of `data`.
Sha256Digest sha256(std::string_view data);

// The key under which a document's compilation is cached and which its compiled header carries:
// SHA-256 over the compiled format's number and rules revision followed by the document's bytes.
Sha256Digest cacheKey(std::string_view json);

} // namespace norvi::rename
