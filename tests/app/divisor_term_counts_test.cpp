// TermDivisorCounts: each term's count handed out in order, whatever the terms counted with it.
#include "app/divisor_term_counts.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/divisor_kernels.h"
#include "tests/app/divisibility_checks.h"
#include "tests/app/divisibility_sweep.h"

namespace trigroups {
namespace {

class TermDivisorCountsTest : public testing::TestWithParam<DivisorKernel> {};

// From T(3), whose bound is the first of 2 or more, to lastIndex: the last group cut by n, and,
// with n past the range, by T(65535).
TEST_P(TermDivisorCountsTest, GivesEachTermItsOwnCountUpToTheLastIndex) {
    if (!prepareKernel(GetParam())) {
        GTEST_SKIP() << "this CPU lacks " << kernelName(GetParam());
    }
    struct Span {
        std::int32_t first;
        std::int32_t lastIndex;
    };
    for (const Span span : {Span{3, 3}, Span{3, 4}, Span{3, 300}, Span{3, 301}, Span{3, 302},
                            Span{65530, 65535}, Span{65529, INT32_MAX}, Span{65533, 65536}}) {
        TermDivisorCounts counts(GetParam());
        const std::int32_t last = std::min(span.lastIndex, kLastTermBelow2To31);
        for (std::int32_t i = span.first; i <= last; ++i) {
            const std::uint32_t x = triangular(i);
            ASSERT_EQ(counts.count(i, span.lastIndex, x, trialBound(x)), scalarCountOfTerm(i))
                << "T(" << i << ") up to " << span.lastIndex;
        }
    }
}

// A term whose count is held for the integer root as its last trial divisor, asked for another
// one: counted again for the divisor asked.
TEST_P(TermDivisorCountsTest, CountsATermAgainForAnotherLastTrialDivisor) {
    if (!prepareKernel(GetParam())) {
        GTEST_SKIP() << "this CPU lacks " << kernelName(GetParam());
    }
    TermDivisorCounts counts(GetParam());
    const std::uint32_t x = triangular(1000);  // 500500, root 707
    ASSERT_EQ(counts.count(999, 2000, triangular(999), 706),
              countDivisorsInRange(DivisorKernel::scalar, triangular(999), 2, 706));
    EXPECT_EQ(counts.count(1000, 2000, x, 700),
              countDivisorsInRange(DivisorKernel::scalar, x, 2, 700));
    EXPECT_EQ(counts.count(1000, 2000, x, 707),
              countDivisorsInRange(DivisorKernel::scalar, x, 2, 707));
    EXPECT_EQ(counts.count(1001, 2000, triangular(1001), 708),
              countDivisorsInRange(DivisorKernel::scalar, triangular(1001), 2, 708));
}

INSTANTIATE_TEST_SUITE_P(Kernels, TermDivisorCountsTest, testing::ValuesIn(kEveryKernel),
                         kernelTestName);

}  // namespace
}  // namespace trigroups
