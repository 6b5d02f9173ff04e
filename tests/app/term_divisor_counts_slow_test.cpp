// The proof that the program's divisor counts are the trial loop's, over the loop's whole
// domain, spread over the cores and so labelled slow: the counts from factors equal plain trial
// division on every term, and the Real6 divisibility test decides as x % j on every pair of the
// loop (1,518,401,948 of them). With the bound and root tests, checked on every term by the
// quick test, the loop's count is the plain one.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/term_divisor_counts.h"
#include "tests/app/trial_loop.h"

namespace trigroups {
namespace {

TEST(TermDivisorCounts, AgreeWithTrialDivisionOnEveryTerm) {
    const TermDivisorCounts counts(kLastTermBelow2To31);
    const SweepFailure failure = sweepTerms(1, [&](std::int32_t i, std::int32_t& /*failedJ*/) {
        return counts.of(i) == plainDivisorCount(triangular(i)) ? 0U : 1U;
    });
    EXPECT_EQ(failure.count, 0U) << "first at x = " << failure.firstX;
}

TEST(TrialLoopSteps, DivisibilityDecidesEveryPairOfTheLoopAsTheRemainder) {
    const SweepFailure failure = sweepTerms(1, divisibilityAgainstRemainder);
    EXPECT_EQ(failure.count, 0U) << "first at x = " << failure.firstX << ", j = " << failure.firstJ;
}

}  // namespace
}  // namespace trigroups
