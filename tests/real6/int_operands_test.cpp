// divideInt32 against the exact rounded quotient and against the general divide, over every
// divisor it accepts.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "real6/real6.h"
#include "real6/real6_int.h"
#include "tests/support/real6_exact.h"

namespace trigroups::real6 {
namespace {

// The Real6 nearest to x / j, from the rational itself.
Real6 nearestQuotient(std::uint32_t x, std::uint32_t j) {
    // The quotient stays a fraction until its one rounding. The error is dropped because the
    // dividends used here are at least j, which keeps the quotient between 1 and 2^31.
    return nearestReal6(false, x, j, 0).value;
}

// Dividends where the quotient changes form: at 1 and 2 and beside them, around j * j, at the top
// of the int32 range and at multiples of j. For a small j some coincide (j = 2 gives 3 for both j
// + 1 and 2 * j - 1), which just repeats a check.
std::vector<std::uint32_t> dividendsFor(std::uint32_t j, std::mt19937& random) {
    constexpr std::uint32_t kLargest = 2147483647U;
    std::vector<std::uint32_t> xs = {j,
                                     j + 1,
                                     2 * j - 1,
                                     2 * j,
                                     2 * j + 1,
                                     j * j - 1,
                                     j * j,
                                     j * j + 1,
                                     kLargest,
                                     kLargest - 1,
                                     kLargest / j * j,
                                     1U << 30,
                                     (1U << 30) - 1,
                                     2147450880U};
    for (int k = 0; k < 8; ++k) {
        // Lies from j to kLargest - 1, so the sum cannot overflow; the next push rounds it down to
        // a multiple of j, for a whole quotient.
        const auto x = static_cast<std::uint32_t>(j + random() % (kLargest - j));
        xs.push_back(x);
        xs.push_back(x / j * j);
    }
    std::vector<std::uint32_t> valid;
    for (std::uint32_t x : xs) {
        // j * j can pass the int32 range (46341 * 46341 = 2147488281), and the test's cast to
        // int32_t would not keep such a value.
        if (x >= j && x <= kLargest) {
            valid.push_back(x);
        }
    }
    return valid;
}

TEST(DivideInt32, MatchesExactQuotientAndGeneralDivideForEveryDivisor) {
    std::mt19937 random(20261222);
    ReciprocalTable table;
    table.build();
    for (std::uint32_t j = 2; j <= static_cast<std::uint32_t>(kLargestReciprocalDivisor); ++j) {
        const auto divisor = static_cast<std::int32_t>(j);
        ASSERT_EQ(table.of(divisor), reciprocalOf(j));
        for (std::uint32_t x : dividendsFor(j, random)) {
            const auto dividend = static_cast<std::int32_t>(x);
            const Real6 fast = divideInt32(dividend, divisor, table.of(divisor));
            ASSERT_EQ(fast, nearestQuotient(x, j)) << x << " / " << j;
            // Both operands have at most 31 bits and convert exactly, so divide has a single
            // rounding to make, the same one as nearestQuotient.
            const Real6Result general = divide(fromInt32(dividend), fromInt32(divisor));
            ASSERT_EQ(general.error, 0U);
            ASSERT_EQ(fast, general.value) << x << " / " << j;
        }
    }
}

// The trial loop's way: the layout found at the start of each run of divisors serves the
// whole run, for dividends across the range and every divisor up to their square root.
TEST(DivideInt32, RunLayoutsGiveTheGeneralQuotientUpToTheSquareRoot) {
    std::mt19937 random(7);
    ReciprocalTable table;
    table.build();
    std::vector<std::uint32_t> xs = {
        3,          36,         1225,     41616,          1413721,        48024900, 1631432881,
        2147450880, 2147483647, 1U << 30, (1U << 30) - 1, (1U << 30) + 1, 1U << 20, 999999937};
    for (int k = 0; k < 40; ++k) {
        xs.push_back(static_cast<std::uint32_t>(4 + random() % 2147483643U));
    }
    for (std::uint32_t x : xs) {
        const auto dividend = static_cast<std::int32_t>(x);
        std::uint32_t last = 2;
        // Ends at the whole part of the square root, 35 for x = 1225; for x = 3 it stays at 2.
        while ((last + 1) * (last + 1) <= x && last + 1 <= 46341U) {
            ++last;
        }
        std::int32_t j = 2;
        while (j <= static_cast<std::int32_t>(last)) {
            const QuotientLayout layout = quotientLayout(dividend, j);
            // Without this the inner loop could leave j unmoved and the outer loop would not end.
            ASSERT_GE(layout.lastDivisor, j);
            // A layout may serve divisors beyond the root, so both ends bound the run; j carries
            // on into the next one.
            for (; j <= layout.lastDivisor && j <= static_cast<std::int32_t>(last); ++j) {
                const Bits fast = divideInt32Bits(dividend, j, table.of(j), layout);
                const Real6Result general = divide(fromInt32(dividend), fromInt32(j));
                ASSERT_EQ(storeBits(fast), general.value) << x << " / " << j;
            }
        }
    }
}

TEST(DivideInt32, WholeExactlyWhenTheDivisorDivides) {
    const std::uint32_t x = 2147450880U;  // T(65535) = 3 * 5 * 17 * 257 * 2^15: many divisors
    ReciprocalTable table;
    table.build();
    // Rounding cannot make a broken quotient look whole: it lies at least 1 / j from a whole
    // number, more than 2^-31 of its size, while rounding to 40 bits moves it by at most 2^-40.
    // For j = 7 the remainder is 1.
    for (std::uint32_t j = 2; j * j <= x; ++j) {
        const auto divisor = static_cast<std::int32_t>(j);
        const Bits q = divideInt32Bits(static_cast<std::int32_t>(x), divisor, table.of(divisor));
        EXPECT_EQ(isWholeBits(q), x % j == 0) << j;
    }
}

// The loop's short forms against the general operations they stand for.
TEST(IntegerOperandForms, AgreeWithTheGeneralOperations) {
    std::mt19937 random(11);
    std::vector<Bits> values = {fromInt32Bits(1), fromInt32Bits(2), fromInt32Bits(INT32_MAX),
                                loadBits(Real6{{0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}),
                                loadBits(Real6{{0x9F, 0x01, 0, 0, 0, 0}})};
    for (int k = 0; k < 200000; ++k) {
        // Positive values from 1 up to below 2^31, with random fraction bits.
        const std::uint64_t exponent = 129U + random() % 31U;
        const std::uint64_t fraction =
            ((std::uint64_t{random()} << 32U) | random()) & ((std::uint64_t{1} << 39U) - 1U);
        // Often whole: clear the low bits.
        const auto zeroLow = static_cast<std::uint32_t>(random() % 40U);
        // Exponent byte lowest, fraction above it, sign bit clear. A value from 2^10 up to 2^11
        // has 29 fraction bits below the point, so a zeroLow of 29 or more makes it whole.
        values.push_back(exponent | (((fraction >> zeroLow) << zeroLow) << 8U));
    }
    for (Bits q : values) {
        const Real6 value = storeBits(q);
        const Int32Result whole = trunc(value);
        // Holds because the values are all below 2^31, so their whole parts fit an int32.
        ASSERT_EQ(whole.error, 0U);
        EXPECT_EQ(isWholeBits(q), compare(value, fromInt32(whole.value)) == Real6Order::equal);
        EXPECT_EQ(storeBits(fromInt32Bits(whole.value)), fromInt32(whole.value));
        EXPECT_EQ(truncBits(q).value, whole.value);
    }
    // An exponent byte of 0 means zero whatever the sign and fraction hold, so equalBits must
    // treat these three different patterns as one value.
    const Bits zeros[] = {0, loadBits(Real6{{0, 1, 0, 0, 0, 0x80}}),
                          loadBits(Real6{{0, 0, 0, 0, 0, 0x80}})};
    for (Bits a : zeros) {
        for (Bits b : zeros) {
            EXPECT_TRUE(equalBits(a, b));
        }
        EXPECT_FALSE(equalBits(a, fromInt32Bits(1)));
    }
    EXPECT_FALSE(equalBits(fromInt32Bits(1), fromInt32Bits(-1)));
    EXPECT_TRUE(equalBits(fromInt32Bits(46340), fromInt32Bits(46340)));
}

}  // namespace
}  // namespace trigroups::real6
