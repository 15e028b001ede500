#pragma once
// Sample positions counted at different rates, compared and converted exactly: products are formed in
// 128 bits and results held inside the 64-bit range.
#include <cstdint>
#include <limits>

namespace kadro::rate_math {

__extension__ typedef __int128 Wide;

inline std::int64_t saturated(Wide value) {
    if (value > Wide(std::numeric_limits<std::int64_t>::max())) return std::numeric_limits<std::int64_t>::max();
    if (value < Wide(std::numeric_limits<std::int64_t>::min())) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// a / aRate < b / bRate, by cross-multiplication; rates positive.
inline bool earlier(std::int64_t a, std::int64_t aRate, std::int64_t b, std::int64_t bRate) {
    return Wide(a) * bRate < Wide(b) * aRate;
}

// numerator / denominator rounded half away from zero; denominator positive.
inline Wide roundedQuotient(Wide numerator, Wide denominator) {
    Wide twice = 2 * numerator;
    return numerator >= 0 ? (twice + denominator) / (2 * denominator) : -((-twice + denominator) / (2 * denominator));
}

// numerator / denominator rounded up; denominator positive.
inline Wide ceilingQuotient(Wide numerator, Wide denominator) {
    Wide q = numerator / denominator;
    return (numerator % denominator != 0 && numerator > 0) ? q + 1 : q;
}

// `samples` at `from` counted at `to`, rounded half away from zero; `from` positive.
inline std::int64_t converted(std::int64_t samples, std::int64_t from, std::int64_t to) {
    return saturated(roundedQuotient(Wide(samples) * to, from));
}

// `samples` at `from` counted at `to`, rounded up; `from` positive.
inline std::int64_t convertedUp(std::int64_t samples, std::int64_t from, std::int64_t to) {
    return saturated(ceilingQuotient(Wide(samples) * to, from));
}

} // namespace kadro::rate_math
