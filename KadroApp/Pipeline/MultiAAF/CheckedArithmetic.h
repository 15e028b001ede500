#pragma once
// 64-bit integer arithmetic that fails with std::overflow_error instead of wrapping or saturating.
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace kadro {

class CheckedArithmetic {
public:
    static std::int64_t add(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (__builtin_add_overflow(a, b, &out)) throw std::overflow_error("sum beyond 64 bits");
        return out;
    }
    static std::int64_t subtract(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (__builtin_sub_overflow(a, b, &out)) throw std::overflow_error("difference beyond 64 bits");
        return out;
    }
    static std::int64_t multiply(std::int64_t a, std::int64_t b) {
        std::int64_t out = 0;
        if (__builtin_mul_overflow(a, b, &out)) throw std::overflow_error("product beyond 64 bits");
        return out;
    }
    // a - b > limit, also where the difference itself leaves 64 bits.
    static bool exceeds(std::int64_t a, std::int64_t b, std::int64_t limit) {
        std::int64_t d = 0;
        if (__builtin_sub_overflow(a, b, &d)) return a > b;
        return d > limit;
    }
    // |a - b| > limit, also where the difference itself leaves 64 bits.
    static bool apart(std::int64_t a, std::int64_t b, std::int64_t limit) {
        return exceeds(a, b, limit) || exceeds(b, a, limit);
    }
    // Nearest integer, halves away from zero.
    static std::int64_t rounded(double x) {
        const double r = std::round(x);
        if (!std::isfinite(r) || r < -9.2233720368547758e18 || r >= 9.2233720368547758e18)
            throw std::overflow_error("value beyond 64 bits");
        return static_cast<std::int64_t>(r);
    }
    static std::int64_t ceiling(double x) { return rounded(std::ceil(x)); }
};

} // namespace kadro
