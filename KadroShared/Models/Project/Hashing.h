#pragma once
// Hashing of records over several fields.
#include <cstddef>
#include <functional>
#include <optional>

namespace kadro {

inline void hashCombine(std::size_t& seed, std::size_t h) noexcept {
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <class... T> std::size_t hashValues(const T&... values) noexcept {
    std::size_t seed = 0;
    (hashCombine(seed, std::hash<T>{}(values)), ...);
    return seed;
}

} // namespace kadro
