#pragma once
// Timeline sums that stop at the 64-bit limits instead of overflowing.
#include <cstdint>
#include <limits>

namespace kadro {

inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

} // namespace kadro
