#pragma once
#include "Morvane/CFB/Bytes.h"
#include <cstdint>
#include <span>

namespace morvane {

// A random-access source of bytes, read with positional reads only (safe from several threads).
class CFBByteSource {
public:
    virtual ~CFBByteSource() = default;

    // Total number of bytes.
    virtual std::int64_t count() const = 0;
    // Fills the whole buffer from byte offset `at`, or throws `truncated`.
    virtual void read(std::span<std::uint8_t> into, std::int64_t at) const = 0;
    // All `count()` bytes when the source holds them in memory, so readers may use them in place;
    // empty otherwise. The bytes live as long as the source and never change.
    virtual std::span<const std::uint8_t> contents() const { return {}; }

    // The bytes [lower, upper); a range outside [0, count) throws `truncated`.
    Bytes bytes(std::int64_t lower, std::int64_t upper) const;
};

} // namespace morvane
