// sumByDivisorThreshold: the first answer's sums, the state its passes leave, its interrupt
// polls and its stop past the 32-bit range, over the fake OS.
#include "app/divisor_sum.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "real6/real6.h"
#include "tests/app/trial_loop.h"
#include "tests/support/child_run.h"
#include "tests/support/console_fixture.h"
#include "tests/support/real6_exact.h"

namespace trigroups {
namespace {

struct SumCase {
    std::int32_t n;
    std::int32_t m;
    std::uint64_t sum;
};

class SumByDivisorThreshold : public testing::TestWithParam<SumCase> {};

TEST_P(SumByDivisorThreshold, GivesTheRealSum) {
    const SumCase& c = GetParam();
    ProgramState state;
    EXPECT_EQ(sumByDivisorThreshold(state, c.n, c.m), exactReal(c.sum));
}

INSTANTIATE_TEST_SUITE_P(
    FirstAnswers, SumByDivisorThreshold,
    testing::Values(SumCase{5, 4, 31},                     // 6 + 10 + 15; 3 has two divisors
                    SumCase{5, 1, 35},                     // every number, 1 included
                    SumCase{5, 2, 34}, SumCase{5, 0, 34},  // 1 counts for m = 1 alone
                    SumCase{5, 5, 16},                     // none qualifies: the even ones
                    SumCase{10, 9, 36},                    // the root of 36 counted once
                    SumCase{10, 10, 80}, SumCase{12, 8, 180}, SumCase{2, 3, 0},  // 3 is neither
                    SumCase{1, 1, 1}, SumCase{1, 2, 0}, SumCase{0, 1, 1}, SumCase{-7, 1, 1},
                    SumCase{INT32_MIN, 1, 1}, SumCase{0, 0, 0}, SumCase{60, 9, 21616},
                    SumCase{60, 16, 15787}, SumCase{3, INT32_MIN, 9}, SumCase{4, INT32_MAX, 16},
                    SumCase{18170, 0, 999965999339},
                    // The exact sum is 46912496107519: past 2^40 every addition rounds, and the
                    // initial 1 is lost.
                    SumCase{65535, 0, 46912496130944}, SumCase{65535, 1, 46912496130944}));

TEST(SumByDivisorThresholdState, LeavesTheLastPassInTheState) {
    ProgramState state;
    sumByDivisorThreshold(state, 10, 9);
    EXPECT_EQ(state.runningSum, 55);
    EXPECT_EQ(state.termIndex, 10);
    EXPECT_EQ(state.trialDivisor, 8);  // 7 <= sqrt(55) < 8
    EXPECT_EQ(state.qualifyingSum, exactReal(36));
    EXPECT_EQ(state.evenSum, exactReal(6 + 10 + 28));

    ProgramState largest;
    sumByDivisorThreshold(largest, 65535, 1);
    EXPECT_EQ(largest.runningSum, 2147450880);
    EXPECT_EQ(largest.termIndex, 65535);

    ProgramState untouched;
    sumByDivisorThreshold(untouched, 1, 0);
    EXPECT_EQ(untouched.runningSum, 1);
    EXPECT_EQ(untouched.termIndex, 0);
}

TEST(SumByDivisorThresholdCounts, MatchTheDivisorsOfTheFirstTriangularNumbers) {
    const std::int32_t expected[] = {2, 4, 4, 4, 4, 6, 9, 6, 4, 8, 8, 4, 8, 16};
    for (std::int32_t i = 2; i <= 15; ++i) {
        ProgramState state;
        sumByDivisorThreshold(state, i, 0);
        EXPECT_EQ(state.divisorCount, expected[i - 2]) << "T(" << i << ")";
    }
}

// The last pass's count and trial divisor as the trial loop leaves them, against plain integer
// trial division, the square triangular numbers among the terms, up to the last below 2^31.
TEST(SumByDivisorThresholdCounts, LeaveTheTrialLoopsCountAndDivisor) {
    for (const std::int32_t i :
         {2, 3, 8, 36, 49, 100, 288, 1000, 1681, 4097, 9800, 20000, 57121, 65534, 65535}) {
        ProgramState state;
        sumByDivisorThreshold(state, i, 0);
        const std::uint32_t x = triangular(i);
        EXPECT_EQ(state.divisorCount, plainDivisorCount(x)) << "T(" << i << ")";
        EXPECT_EQ(state.trialDivisor, static_cast<std::int32_t>(integerRoot(x)) + 1)
            << "T(" << i << ")";
    }
}

// The passes over the fake OS, which counts the polls and can make the user's request at any.
class SumByDivisorThresholdRun : public fake::ConsoleTest {};

TEST_F(SumByDivisorThresholdRun, PollsOnceForEachTerm) {
    for (const std::int32_t n : {-3, 1, 2, 3, 1000, 65535}) {
        fake::os().polls = 0;
        ProgramState state;
        sumByDivisorThreshold(state, n, 0);
        EXPECT_EQ(fake::os().polls, n < 2 ? 0 : n - 1) << "n = " << n;
    }
}

// A request at the k-th poll ends the run there with 255 and nothing written; n = k + 1 makes k
// polls, n = k one fewer, so the request comes after the run. At n = 65536 the pass past the
// range polls before its square root stops the run.
TEST_F(SumByDivisorThresholdRun, RequestAtAPollEndsTheRunAtThatTerm) {
    struct Case {
        std::int32_t n;
        std::int64_t requestAtPoll;
        int status;
    };
    for (const Case c : {Case{1001, 1000, 255}, Case{1000, 1000, 0}, Case{2, 1, 255},
                         Case{65536, 65535, 255}, Case{65536, 65536, 207}}) {
        fake::reset();
        fake::os().requestAtPoll = c.requestAtPoll;
        const fake::ChildOutcome outcome = fake::runInChild([c] {
            start();
            ProgramState state;
            sumByDivisorThreshold(state, c.n, 0);
            halt(0);
        });
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, c.status) << "n = " << c.n << ", poll " << c.requestAtPoll;
        EXPECT_EQ(outcome.output(), c.status == 207 ? "Runtime error 207 at C596:004A.\r\n" : "");
    }
}

// Every n past 65535 stops in the pass for 65536, after its poll: the passes up to 65535 are
// all made, and none after.
TEST_F(SumByDivisorThresholdRun, StopsWith207InThePassPastTheRange) {
    for (const std::int32_t n : {65536, 65537, INT32_MAX}) {
        fake::reset();
        fake::os().requestAtPoll = 65536;  // the poll after the stop, if there were one
        const fake::ChildOutcome outcome = fake::runInChild([n] {
            start();
            ProgramState state;
            sumByDivisorThreshold(state, n, 0);
            halt(0);
        });
        ASSERT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.status, 207) << "n = " << n;
        EXPECT_EQ(outcome.output(), "Runtime error 207 at C596:004A.\r\n");
    }
}

}  // namespace
}  // namespace trigroups
