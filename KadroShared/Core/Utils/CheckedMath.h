#pragma once
// 64-bit integer sums, differences and products that tell when the result does not fit, in three
// policies: the `checked` forms give nothing, the `saturating` ones stop at the nearer 64-bit limit,
// and CheckedArithmetic's throw std::overflow_error.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace kadro {

enum class CheckedOperation { add, subtract, multiply };

// `a` and `b` combined by `operation`; nothing when the result does not fit in T.
template <std::integral T> constexpr std::optional<T> checked(CheckedOperation operation, T a, T b) {
    T r{};
    const bool overflows = operation == CheckedOperation::add        ? __builtin_add_overflow(a, b, &r)
                           : operation == CheckedOperation::subtract ? __builtin_sub_overflow(a, b, &r)
                                                                     : __builtin_mul_overflow(a, b, &r);
    if (overflows) return std::nullopt;
    return r;
}

using CheckedInt64 = std::optional<std::int64_t>;

inline CheckedInt64 checkedAdd(std::int64_t a, std::int64_t b) {
    return checked(CheckedOperation::add, a, b);
}
inline CheckedInt64 checkedSub(std::int64_t a, std::int64_t b) {
    return checked(CheckedOperation::subtract, a, b);
}
inline CheckedInt64 checkedMul(std::int64_t a, std::int64_t b) {
    return checked(CheckedOperation::multiply, a, b);
}
// Sizes and offsets of unsigned 64 bits.
inline std::optional<std::uint64_t> checkedMul(std::uint64_t a, std::uint64_t b) {
    return checked(CheckedOperation::multiply, a, b);
}

// The same, carrying an earlier failure on.
inline CheckedInt64 checkedAdd(CheckedInt64 a, std::int64_t b) {
    return a ? checkedAdd(*a, b) : std::nullopt;
}
inline CheckedInt64 checkedSub(CheckedInt64 a, std::int64_t b) {
    return a ? checkedSub(*a, b) : std::nullopt;
}
inline CheckedInt64 checkedMul(CheckedInt64 a, std::int64_t b) {
    return a ? checkedMul(*a, b) : std::nullopt;
}

inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    return checkedAdd(a, b).value_or(b > 0 ? std::numeric_limits<std::int64_t>::max()
                                           : std::numeric_limits<std::int64_t>::min());
}

// A double truncated toward zero and held inside the 64-bit range; NaN gives 0.
inline std::int64_t saturatingInt64(double value) {
    if (!(value == value)) return 0;
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

class CheckedArithmetic {
public:
    static std::int64_t add(std::int64_t a, std::int64_t b) {
        return orThrow(checkedAdd(a, b), "sum beyond 64 bits");
    }
    static std::int64_t subtract(std::int64_t a, std::int64_t b) {
        return orThrow(checkedSub(a, b), "difference beyond 64 bits");
    }
    static std::int64_t multiply(std::int64_t a, std::int64_t b) {
        return orThrow(checkedMul(a, b), "product beyond 64 bits");
    }
    // a - b > limit, also where the difference itself leaves 64 bits.
    static bool exceeds(std::int64_t a, std::int64_t b, std::int64_t limit) {
        const auto d = checkedSub(a, b);
        return d ? *d > limit : a > b;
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

private:
    static std::int64_t orThrow(std::optional<std::int64_t> value, const char* what) {
        if (!value) throw std::overflow_error(what);
        return *value;
    }
};

} // namespace kadro
