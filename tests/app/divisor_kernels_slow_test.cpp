// The divisibility decision on every pair of the first answer's loop: 1,518,401,948 pairs,
// spread over the cores, so labelled slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/divisor_kernels.h"
#include "tests/app/divisibility_checks.h"
#include "tests/app/divisibility_sweep.h"

namespace trigroups {
namespace {

TEST(FusedDivisibility, DecidesEveryPairOfTheLoopAsTheReal6StepsDo) {
    prepareDivisorKernel();
    expectNoFailure(sweepTerms(1, fusedAgainstReal6));
}

class WideKernelEveryTerm : public testing::TestWithParam<DivisorKernel> {};

TEST_P(WideKernelEveryTerm, CountsAsTheScalarKernelOnEveryTerm) {
    if (!prepareKernel(GetParam())) {
        GTEST_SKIP() << "this CPU lacks " << kernelName(GetParam());
    }
    expectNoFailure(sweepTerms(1, [](std::uint32_t x, std::int32_t& failedJ) {
        return kernelAgainstScalar(GetParam(), x, failedJ);
    }));
}

// Every term's count alone, index i - 2, with the scalar kernel.
std::vector<std::int32_t> countOfEveryTermAlone() {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(kLastTermBelow2To31 - 1));
    forEachSlot<int>(static_cast<std::int32_t>(counts.size()), [&](std::int32_t slot, int&) {
        counts[static_cast<std::size_t>(slot)] = scalarCountOfTerm(slot + 2);
    });
    return counts;
}

// Every grouping of consecutive terms that the look-ahead can form: groups of 1 to 4 terms,
// their bounds starting at every offset, the first group cut short by the offset and the last by
// T(65535), the term before the pass that stops with 207. So every group of up to 4 terms is
// counted once, the group that ends at any n among them.
TEST_P(WideKernelEveryTerm, CountsTermsTogetherAsEachAloneInEveryGrouping) {
    if (!prepareKernel(GetParam())) {
        GTEST_SKIP() << "this CPU lacks " << kernelName(GetParam());
    }
    const std::vector<std::int32_t> alone = countOfEveryTermAlone();
    const auto countAlone = [&](std::int32_t i) { return alone[static_cast<std::size_t>(i - 2)]; };
    for (std::int32_t size = 1; size <= kMostTermsCountedTogether; ++size) {
        for (std::int32_t offset = 0; offset < size; ++offset) {
            // Group g starts at 2 + offset + size * (g - 1), the first at 2.
            const std::int32_t groups = (kLastTermBelow2To31 - 2 - offset) / size + 2;
            const SweepFailure failure = allFailures(
                forEachSlot<SweepFailure>(groups, [&](std::int32_t g, SweepFailure& mine) {
                    const std::int32_t first = g == 0 ? 2 : 2 + offset + size * (g - 1);
                    const std::int32_t end =
                        std::min(2 + offset + size * g, kLastTermBelow2To31 + 1);
                    if (first < end) {
                        std::int32_t failedI = 0;
                        const std::uint64_t failed = termsTogetherAgainstAlone(
                            GetParam(), first, end - first, countAlone, failedI);
                        recordFailures(mine, failed, triangular(failedI), failedI);
                    }
                }));
            EXPECT_EQ(failure.count, 0U) << "groups of " << size << " from offset " << offset
                                         << ": first at T(" << failure.firstJ << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, WideKernelEveryTerm, testing::ValuesIn(kWideKernels),
                         kernelTestName);

}  // namespace
}  // namespace trigroups
