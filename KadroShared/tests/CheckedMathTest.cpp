// The three overflow policies over one set of checks: nothing, the nearer limit, or an exception.
#include "KadroShared/Core/Utils/CheckedMath.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

// The signed range is lopsided: min is -max - 1, so min * -1 has no int64 value. Several rows
// below turn on this.
constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();

// One table drives the checked, the throwing and the saturating functions, so they must agree on
// which pairs overflow. An empty column means that the checked function returns nullopt and the
// throwing one raises overflow_error; saturatedSum is filled in each row because saturation still
// yields a number.
TEST(CheckedMath, EachPolicyAtTheLimits) {
    struct Case {
        std::int64_t a, b;
        std::optional<std::int64_t> sum, difference, product;
        std::int64_t saturatedSum;
    };
    // In the last row max / 2 + 1 is 2^62, so doubling it gives 2^63, one more than max, while the
    // sum and the difference still fit. In the row before it, -1 - min is exactly max, but -1 +
    // min and -1 * min both leave the range.
    for (const auto& c : {Case{2, 3, 5, -1, 6, 5}, Case{max, 1, std::nullopt, max - 1, max, max},
                          Case{min, -1, std::nullopt, min + 1, std::nullopt, min},
                          Case{min, 1, min + 1, std::nullopt, min, min + 1},
                          Case{-1, min, std::nullopt, max, std::nullopt, min},
                          Case{max / 2 + 1, 2, max / 2 + 3, max / 2 - 1, std::nullopt, max / 2 + 3}}) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(checkedAdd(c.a, c.b), c.sum);
        EXPECT_EQ(checkedSub(c.a, c.b), c.difference);
        EXPECT_EQ(checkedMul(c.a, c.b), c.product);
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.saturatedSum);
        if (c.sum)
            EXPECT_EQ(CheckedArithmetic::add(c.a, c.b), *c.sum);
        else
            EXPECT_THROW(CheckedArithmetic::add(c.a, c.b), std::overflow_error);
        if (c.difference)
            EXPECT_EQ(CheckedArithmetic::subtract(c.a, c.b), *c.difference);
        else
            EXPECT_THROW(CheckedArithmetic::subtract(c.a, c.b), std::overflow_error);
        if (c.product)
            EXPECT_EQ(CheckedArithmetic::multiply(c.a, c.b), *c.product);
        else
            EXPECT_THROW(CheckedArithmetic::multiply(c.a, c.b), std::overflow_error);
    }
    // For unsigned operands the limit is 2^64 - 1: the product 2^63 fits although it is above the
    // signed maximum, and 2^64 does not.
    EXPECT_EQ(checkedMul(std::uint64_t{1} << 32, std::uint64_t{1} << 31), std::uint64_t{1} << 63);
    EXPECT_EQ(checkedMul(std::uint64_t{1} << 32, std::uint64_t{1} << 32), std::nullopt);
}

TEST(CheckedMath, AFailureCarriesOnAndDistancesHoldPastTheLimits) {
    // The true result 2 * max - max would fit again, yet the empty product makes the whole chain
    // empty.
    EXPECT_EQ(checkedAdd(checkedMul(max, 2), -max), std::nullopt) << "no wrapped product comes back in range";
    EXPECT_EQ(checkedSub(checkedAdd(max, 0), 1), max - 1);
    // The real distance, 2^64 - 1, does not fit in int64, so a plain subtraction could not answer
    // this. The limit itself does not count as apart: 10 against 10 is false, 11 is true.
    EXPECT_TRUE(CheckedArithmetic::apart(max, min, 10));
    EXPECT_TRUE(CheckedArithmetic::apart(min, max, 10));
    EXPECT_FALSE(CheckedArithmetic::apart(min, min + 10, 10));
    EXPECT_TRUE(CheckedArithmetic::apart(min, min + 11, 10));
    // Unlike apart, this test has a direction. Computed with wrap-around, min - max would be 1 and
    // wrongly exceed 0.
    EXPECT_FALSE(CheckedArithmetic::exceeds(min, max, 0));
    EXPECT_EQ(saturatingInt64(1e30), max);
    EXPECT_EQ(saturatingInt64(-1e30), min);
    EXPECT_EQ(saturatingInt64(std::nan("")), 0);
    // Halves go away from zero, so -2.5 becomes -3 and not -2.
    EXPECT_EQ(CheckedArithmetic::rounded(-2.5), -3);
    EXPECT_THROW(CheckedArithmetic::rounded(9.3e18), std::overflow_error);
}

} // namespace
} // namespace kadro
