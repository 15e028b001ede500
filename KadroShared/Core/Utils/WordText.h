#pragma once
// Texts and keys hashed and compared eight bytes at a time: on the short keys of hash tables (entry
// names, IDs, property-list texts) this costs less than a byte loop or a call.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kadro {

// A hash of `size` bytes read eight at a time, each word mixed in by a multiply: fast on short keys
// that share long runs of bytes and differ in their later words.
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
    // The last 1 to 7 bytes as the low bytes of a word, read in fixed-size pieces (a copy of a size
    // known only here is a call): two words of four that may overlap, or the first, middle and last byte.
    std::uint64_t tail = 0;
    const std::size_t left = size - at;
    const unsigned char* rest = bytes + at;
    if (left >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, rest, sizeof low);
        std::memcpy(&high, rest + left - 4, sizeof high);
        tail = low | (std::uint64_t{high} << (8 * (left - 4)));
    } else if (left > 0) {
        tail = rest[0] | (std::uint64_t{rest[left / 2]} << (8 * (left / 2))) |
               (std::uint64_t{rest[left - 1]} << (8 * (left - 1)));
    }
    mix(tail);
    return hash ^ (hash >> 32);
}

// Whether two texts are equal, compared a word at a time in place.
inline bool wordEqual(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char *p = a.data(), *q = b.data();
    const auto word = [](const char* at, auto w) {
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (word(p + i, std::uint64_t{}) != word(q + i, std::uint64_t{})) return false;
        return word(p + n - 8, std::uint64_t{}) == word(q + n - 8, std::uint64_t{});
    }
    if (n >= 4)
        return word(p, std::uint32_t{}) == word(q, std::uint32_t{}) &&
               word(p + n - 4, std::uint32_t{}) == word(q + n - 4, std::uint32_t{});
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

} // namespace kadro
