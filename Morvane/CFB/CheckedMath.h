#pragma once
#include <cstdint>
#include <optional>

namespace morvane {

// 64-bit sums and differences of values read from a file; nothing when the result does not fit.
inline std::optional<std::int64_t> checkedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}

inline std::optional<std::int64_t> checkedSub(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) return std::nullopt;
    return r;
}

// The same, carrying an earlier failure on.
inline std::optional<std::int64_t> checkedAdd(std::optional<std::int64_t> a, std::int64_t b) {
    return a ? checkedAdd(*a, b) : std::nullopt;
}

inline std::optional<std::int64_t> checkedSub(std::optional<std::int64_t> a, std::int64_t b) {
    return a ? checkedSub(*a, b) : std::nullopt;
}

} // namespace morvane
