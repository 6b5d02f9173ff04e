// The divisibility decision and its kernels on a sample of the loop's pairs and on dividends
// chosen to break them; the exhaustive forms are in the slow test.
#include "app/divisor_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "app/divisor_blocks.h"
#include "app/divisor_sum.h"
#include "tests/app/divisibility_checks.h"

namespace trigroups {
namespace {

// Primes, powers of two and of eight times an odd number (the lanes 8b), numbers with many
// divisors, squares and their neighbours, the ends of the range.
const std::vector<std::uint32_t>& adversarialDividends() {
    static const std::vector<std::uint32_t> dividends = [] {
        std::vector<std::uint32_t> xs = {1U,          2U,          3U,          65521U,
                                         999983U,     2147483629U, 2147483647U, 2147483646U,
                                         2095133040U, 1102701600U, 735134400U,  1981808640U,
                                         939524096U,  1610612736U, 2147450880U, 2147385345U};
        for (std::uint32_t power = 1; power <= 30; ++power) {
            xs.push_back(std::uint32_t{1} << power);
        }
        for (std::uint32_t k : {3U, 8U, 4096U, 30030U, 46339U, 46340U}) {
            xs.insert(xs.end(), {k * k - 1U, k * k, k * k + 1U});
        }
        return xs;
    }();
    return dividends;
}

std::int32_t boundFor(std::uint32_t x) {
    std::uint64_t bound = 1;
    while (bound < kLargestTrialDivisor && (bound + 1U) * (bound + 1U) <= x) {
        ++bound;
    }
    return static_cast<std::int32_t>(bound);
}

TEST(FusedDivisibility, DecidesSampledPairsOfTheLoopAsTheReal6StepsDo) {
    prepareDivisorKernel();
    expectNoFailure(sweepTerms(97, fusedAgainstReal6));
}

TEST(FusedDivisibility, AgreesWithTheRemainderForEveryDivisor) {
    prepareDivisorKernel();
    for (const std::uint32_t x : adversarialDividends()) {
        for (std::uint32_t j = 1; j <= kLargestTrialDivisor; ++j) {
            ASSERT_EQ(dividesFused(x, j), x % j == 0) << x << " / " << j;
        }
    }
}

class DivisorKernelRanges : public testing::TestWithParam<DivisorKernel> {};

// Every start from 1 to 16 and every end in the last 8 below the bound: each residue mod 8 at
// both ends, ranges shorter than a block, and ranges that reach the lanes 8b.
TEST_P(DivisorKernelRanges, CountAsTheRemainderOverRangesEndingAtEveryResidue) {
    if (!prepareKernel(GetParam())) {
        GTEST_SKIP() << "this CPU lacks " << kernelName(GetParam());
    }
    for (const std::uint32_t x : adversarialDividends()) {
        const std::int32_t bound = std::max(boundFor(x), 24);
        std::vector<std::int32_t> dividingUpTo(static_cast<std::size_t>(bound) + 1U, 0);
        for (std::int32_t j = 1; j <= bound; ++j) {
            dividingUpTo[static_cast<std::size_t>(j)] =
                dividingUpTo[static_cast<std::size_t>(j) - 1U] +
                (x % static_cast<std::uint32_t>(j) == 0 ? 1 : 0);
        }
        for (std::int32_t first = 1; first <= 16; ++first) {
            for (std::int32_t last = bound - 7; last <= bound; ++last) {
                const std::int32_t expected =
                    first > last ? 0
                                 : dividingUpTo[static_cast<std::size_t>(last)] -
                                       dividingUpTo[static_cast<std::size_t>(first) - 1U];
                ASSERT_EQ(countDivisorsInRange(GetParam(), x, first, last), expected)
                    << x << " over [" << first << ", " << last << "]";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, DivisorKernelRanges,
                         testing::Values(DivisorKernel::scalar, DivisorKernel::sse41,
                                         DivisorKernel::avx2, DivisorKernel::neon),
                         kernelTestName);

class WideKernelSampledTerms : public testing::TestWithParam<DivisorKernel> {};

TEST_P(WideKernelSampledTerms, CountAsTheScalarKernel) {
    if (!prepareKernel(GetParam())) {
        GTEST_SKIP() << "this CPU lacks " << kernelName(GetParam());
    }
    expectNoFailure(sweepTerms(13, [](std::uint32_t x, std::int32_t& failedJ) {
        return kernelAgainstScalar(GetParam(), x, failedJ);
    }));
}

INSTANTIATE_TEST_SUITE_P(Kernels, WideKernelSampledTerms, testing::ValuesIn(kWideKernels),
                         kernelTestName);

// Each row names its kernel, asks the CPU for that kernel's instructions and reaches the block
// loop built for them. The loops count alike, so a row that called another target's loop would
// pass every count test, only slower, or stop on a CPU that lacks the other target.
TEST(DivisorKernelTable, EachRowRunsTheLoopBuiltForItsOwnInstructions) {
    struct ExpectedRow {
        DivisorKernel kernel;
        std::string_view name;
        std::int32_t laneWidth;  // 1: no block loop, each divisor tested on its own
        bool supported;
    };
    const ExpectedRow expected[] = {
        {DivisorKernel::scalar, "scalar", 1, true},
#if TRIGROUPS_X86_KERNELS
        {DivisorKernel::sse41, "sse4.1", 4, static_cast<bool>(__builtin_cpu_supports("sse4.1"))},
        {DivisorKernel::avx2, "avx2", 8, static_cast<bool>(__builtin_cpu_supports("avx2"))},
#endif
#if TRIGROUPS_NEON_KERNELS
        {DivisorKernel::neon, "neon", 4, true},
#endif
    };
    const std::span<const DivisorKernelRow> table = divisorKernelTable();
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DivisorKernelRow& row = table[i];
        EXPECT_EQ(row.kernel, expected[i].kernel) << "row " << i;
        EXPECT_EQ(row.name, expected[i].name) << "row " << i;
        EXPECT_EQ(kernelName(row.kernel), expected[i].name);
        EXPECT_EQ(row.blocks == nullptr ? 1 : row.blocks->laneWidth, expected[i].laneWidth)
            << row.name;
        EXPECT_EQ(kernelSupported(row.kernel), expected[i].supported) << row.name;
    }
}

TEST(DivisorKernelChoice, TakesTheWidestKernelTheCpuHas) {
    const DivisorKernel expected = kernelSupported(DivisorKernel::neon)    ? DivisorKernel::neon
                                   : kernelSupported(DivisorKernel::avx2)  ? DivisorKernel::avx2
                                   : kernelSupported(DivisorKernel::sse41) ? DivisorKernel::sse41
                                                                           : DivisorKernel::scalar;
    EXPECT_EQ(prepareDivisorKernel(), expected);
}

// The first answer and the state it leaves, whichever kernel is forced.
TEST(DivisorKernelChoice, EveryForcedKernelLeavesTheSameState) {
    ProgramState reference;
    forceDivisorKernel(DivisorKernel::scalar);
    const Real6 referenceSum = sumByDivisorThreshold(reference, 3001, 40);
    for (const DivisorKernel kernel : kWideKernels) {
        if (!kernelSupported(kernel)) {
            continue;
        }
        forceDivisorKernel(kernel);
        EXPECT_EQ(prepareDivisorKernel(), kernel);
        ProgramState state;
        EXPECT_EQ(sumByDivisorThreshold(state, 3001, 40), referenceSum) << kernelName(kernel);
        EXPECT_EQ(state.divisorCount, reference.divisorCount);
        EXPECT_EQ(state.trialDivisor, reference.trialDivisor);
        EXPECT_EQ(state.evenSum, reference.evenSum);
    }
}

}  // namespace
}  // namespace trigroups
