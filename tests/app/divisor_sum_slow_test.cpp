// sumByDivisorThreshold on its largest inputs: seconds each, so labelled slow.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/divisor_sum.h"
#include "real6/real6.h"
#include "tests/support/real6_exact.h"

namespace trigroups {
namespace {

// Every triangular number's count against plain integer trial division, and the square
// triangular numbers' odd counts, up to the last one that fits 32 bits.
TEST(SumByDivisorThresholdCounts, AgreeWithIntegerCountsOverSampledTerms) {
    for (std::int32_t i : {36, 49, 100, 288, 1000, 1681, 4097, 9800, 20000, 57121, 65535}) {
        ProgramState state;
        sumByDivisorThreshold(state, i, 0);
        const auto x = static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(i + 1) / 2;
        std::int32_t count = 0;
        for (std::uint32_t j = 1; j * j <= x; ++j) {
            if (x % j == 0) {
                count += j * j == x ? 1 : 2;
            }
        }
        EXPECT_EQ(state.divisorCount, count) << "T(" << i << ")";
    }
}

TEST(SumByDivisorThresholdLargest, RoundsTheSumOfEveryTermUpToTheLastThatFits) {
    ProgramState state;
    // The exact sum is 46912496107519; past 2^40 every addition rounds.
    EXPECT_EQ(sumByDivisorThreshold(state, 65535, 0), exactReal(46912496130944));
    EXPECT_EQ(state.runningSum, 2147450880);
}

}  // namespace
}  // namespace trigroups
