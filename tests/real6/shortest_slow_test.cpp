// Every value of 2^24 consecutive magnitudes at the smallest and the largest exponent and
// around each power of ten from 10^-38 to 10^38: the shortest digits against their definition.
// The sampled tests check the texts and nearest of the same places.
#include <gtest/gtest.h>

#include <cstdint>

#include "real6/real6_shortest.h"
#include "tests/real6/shortest_oracle.h"
#include "tests/real6/shortest_runs.h"
#include "tests/support/real6_exact.h"
#include "tests/support/real6_hex.h"

namespace trigroups {
namespace {

TEST(ShortestSlow, EveryValueOfTheHardestRunsIsTheShortest) {
    const oracle::RunFailures failures =
        oracle::checkRuns(oracle::hardestRuns(std::uint64_t{1} << 24U), [](std::uint64_t count) {
            const Real6 value = fromMagnitudeCount(count, false);
            const real6::ShortestDecimal decimal = real6::shortestDecimal(value);
            return oracle::shortestProblem(value, decimal.digits, decimal.exponent);
        });
    EXPECT_EQ(failures.checked, 79U << 24U);
    EXPECT_EQ(failures.count, 0U) << ::testing::PrintToString(
                                         fromMagnitudeCount(failures.firstCount, false))
                                  << ": " << failures.firstProblem;
}

}  // namespace
}  // namespace trigroups
