/*
 * Holds a mob ID's bytes as a value that can key unordered maps and sets; equal IDs hash alike
 * because both operations use the same bytes.
 */
#pragma once
#include "Morvane/CFB/Bytes.h"
#include <cstddef>
#include <functional>
#include <span>

namespace morvane {

// A mob identifier as stored (32 bytes in AAF files).
struct MobID {
    Bytes bytes;

    MobID() = default;
    // Copies the bytes, so a key outlives the view it came from.
    explicit MobID(std::span<const std::uint8_t> stored) : bytes(stored.begin(), stored.end()) {}
    bool operator==(const MobID&) const = default;
};

} // namespace morvane

template <> struct std::hash<morvane::MobID> {
    std::size_t operator()(const morvane::MobID& id) const noexcept {
        std::size_t seed = id.bytes.size();
        for (const auto b : id.bytes) seed ^= b + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
