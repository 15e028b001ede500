#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace morvane {

// A hash of `size` bytes read eight at a time, each word mixed in by a multiply: fast on short keys
// (entry names, IDs) that share long runs of bytes and differ in their later words.
inline std::uint64_t wordHash(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t hash = size;
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
        hash ^= hash >> 29;
    };
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        mix(word);
    }
    std::uint64_t tail = 0;
    if (at < size) std::memcpy(&tail, bytes + at, size - at);
    mix(tail);
    return hash ^ (hash >> 32);
}

} // namespace morvane
