// The divisor counts from factors against plain trial division, and the steps of the Real6
// trial loop that they stand for: the bound and root tests on every term, the divisibility
// test and the whole loop on a sample. The exhaustive forms are in the slow test.
#include "app/term_divisor_counts.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/app/trial_loop.h"
#include "tests/support/sample_density.h"

namespace trigroups {
namespace {

// Terms whose factors are prime powers, 2^16 among them, and the square triangular numbers.
TEST(TermDivisorCounts, AgreeWithTrialDivisionOnChosenTerms) {
    const TermDivisorCounts counts(kLastTermBelow2To31);
    for (const std::int32_t i : {2,     3,     4,     7,     8,     15,    16,    31,    32,
                                 49,    288,   1681,  2186,  2187,  9800,  16383, 16384, 32767,
                                 32768, 57121, 59048, 59049, 65520, 65521, 65534, 65535}) {
        EXPECT_EQ(counts.of(i), plainDivisorCount(triangular(i))) << "T(" << i << ")";
    }
}

// Each sieve goes as far as its last term needs: the last term's factors are the largest, and
// past the end of every earlier sieve the table still holds 0, as ctest runs each case in a
// process of its own and the ends grow.
TEST(TermDivisorCounts, CountTheLastTermOfEachRange) {
    for (const std::int32_t last :
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 99, 100, 4095, 4096, 65533, 65534, 65535}) {
        const TermDivisorCounts counts(last);
        EXPECT_EQ(counts.of(last), plainDivisorCount(triangular(last)))
            << "up to T(" << last << ")";
    }
}

TEST(TermDivisorCounts, AgreeWithTrialDivisionOnSampledTerms) {
    const TermDivisorCounts counts(kLastTermBelow2To31);
    const std::int32_t step = kSampleDensely ? 7 : 97;
    for (std::int32_t i = 2; i <= kLastTermBelow2To31; i += step) {
        ASSERT_EQ(counts.of(i), plainDivisorCount(triangular(i))) << "T(" << i << ")";
    }
}

// The bound test holds for j up to the integer root and fails after it, and the root test holds
// exactly at a root: on every term, so the loop's j run over 2 .. isqrt(x) everywhere.
TEST(TrialLoopSteps, BoundAndRootTestsFollowTheIntegerRootOnEveryTerm) {
    for (std::int32_t i = 2; i <= kLastTermBelow2To31; ++i) {
        const std::uint32_t x = triangular(i);
        const auto root = static_cast<std::int32_t>(integerRoot(x));
        ASSERT_TRUE(real6BoundHolds(x, root)) << "T(" << i << ")";
        ASSERT_FALSE(real6BoundHolds(x, root + 1)) << "T(" << i << ")";
        ASSERT_EQ(real6RootTestHolds(x, root), static_cast<std::uint32_t>(root * root) == x)
            << "T(" << i << ")";
    }
}

TEST(TrialLoopSteps, DivisibilityDecidesSampledPairsAsTheRemainder) {
    const SweepFailure failure =
        sweepTerms(kSampleDensely ? 97 : 997, divisibilityAgainstRemainder);
    EXPECT_EQ(failure.count, 0U) << "first at x = " << failure.firstX << ", j = " << failure.firstJ;
}

// The loop run step by step, every square root and quotient taken anew, on sampled terms and on
// the square ones.
TEST(TrialLoopSteps, LiteralLoopCountsAsTheFactorsOnSampledTerms) {
    const TermDivisorCounts counts(kLastTermBelow2To31);
    const std::int32_t step = kSampleDensely ? 1999 : 19997;
    for (std::int32_t i = 2; i <= kLastTermBelow2To31; i += step) {
        EXPECT_EQ(literalTrialCount(triangular(i)), counts.of(i)) << "T(" << i << ")";
    }
    for (const std::int32_t square : {8, 49, 288, 1681, 9800, 57121}) {
        EXPECT_EQ(literalTrialCount(triangular(square)), counts.of(square))
            << "T(" << square << ")";
    }
}

}  // namespace
}  // namespace trigroups
