// The divisibility decision and its kernels on a sample of the loop's pairs and on dividends
// chosen to break them; the exhaustive forms are in the slow test.
#include "app/divisor_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "app/divisor_blocks.h"
#include "app/divisor_sum.h"
#include "tests/app/divisibility_checks.h"
#include "tests/app/divisibility_sweep.h"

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

INSTANTIATE_TEST_SUITE_P(Kernels, DivisorKernelRanges, testing::ValuesIn(kEveryKernel),
                         kernelTestName);

class DivisorKernelRuns : public testing::TestWithParam<DivisorKernel> {};

// How many j in [1, k] divide x, for every k up to last.
std::vector<std::int32_t> dividingUpTo(std::uint32_t x, std::int32_t last) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(last) + 1U, 0);
    for (std::int32_t j = 1; j <= last; ++j) {
        const auto at = static_cast<std::size_t>(j);
        counts[at] = counts[at - 1U] + (x % static_cast<std::uint32_t>(j) == 0 ? 1 : 0);
    }
    return counts;
}

// Runs of 1 to 4 dividends from each adversarial one, their differences growing by 1, counted
// over ranges that end alike, at other residues mod 8, or blocks apart: the counts that the
// kernel takes together are the remainder's for each dividend alone.
TEST_P(DivisorKernelRuns, CountTogetherAsTheRemainderForEachDividend) {
    if (!prepareKernel(GetParam())) {
        GTEST_SKIP() << "this CPU lacks " << kernelName(GetParam());
    }
    for (const std::uint32_t x : adversarialDividends()) {
        for (const std::uint32_t step : {0U, 1U, 65536U}) {
            const TermRun run{x, step};
            if (std::uint64_t{x} + 3U * std::uint64_t{step} + 3U > INT32_MAX) {
                continue;
            }
            std::array<std::vector<std::int32_t>, kMostTermsCountedTogether> reference;
            std::array<std::int32_t, kMostTermsCountedTogether> bounds{};
            for (std::size_t k = 0; k < reference.size(); ++k) {
                const std::uint32_t dividend = termOf(run, static_cast<std::uint32_t>(k));
                bounds[k] = std::max(boundFor(dividend), 200);
                reference[k] = dividingUpTo(dividend, bounds[k]);
            }
            for (std::int32_t size = 1; size <= kMostTermsCountedTogether; ++size) {
                const auto terms = static_cast<std::size_t>(size);
                for (const std::int32_t first : {1, 2, 9}) {
                    for (const std::int32_t apart : {0, 3, 40}) {
                        std::array<std::int32_t, kMostTermsCountedTogether> lasts{};
                        std::array<std::int32_t, kMostTermsCountedTogether> counts{};
                        for (std::size_t k = 0; k < terms; ++k) {
                            lasts[k] = bounds[k] - apart * static_cast<std::int32_t>(k);
                        }
                        countDivisorsOfTerms(GetParam(), first, run, std::span(lasts).first(terms),
                                             std::span(counts).first(terms));
                        for (std::size_t k = 0; k < terms; ++k) {
                            const std::vector<std::int32_t>& upTo = reference[k];
                            ASSERT_EQ(counts[k], upTo[static_cast<std::size_t>(lasts[k])] -
                                                     upTo[static_cast<std::size_t>(first - 1)])
                                << "dividend " << k << " of " << size << " from " << x << ", step "
                                << step << ", over [" << first << ", " << lasts[k] << "]";
                        }
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, DivisorKernelRuns, testing::ValuesIn(kEveryKernel),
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

// Groups of 1 to 4 consecutive terms from sampled ones, as the look-ahead forms them, the last
// one cut by T(65535).
TEST_P(WideKernelSampledTerms, CountTermsTogetherAsEachAlone) {
    if (!prepareKernel(GetParam())) {
        GTEST_SKIP() << "this CPU lacks " << kernelName(GetParam());
    }
    constexpr std::int32_t kSpacing = 89;
    for (std::int32_t size = 1; size <= kMostTermsCountedTogether; ++size) {
        const std::int32_t groups = (kLastTermBelow2To31 - 2) / kSpacing + 1;
        expectNoFailure(allFailures(
            forEachSlot<SweepFailure>(groups, [size](std::int32_t slot, SweepFailure& mine) {
                const std::int32_t first = kLastTermBelow2To31 - slot * kSpacing;
                const std::int32_t terms = std::min(size, kLastTermBelow2To31 + 1 - first);
                std::int32_t failedI = 0;
                const std::uint64_t failed =
                    termsTogetherAgainstAlone(GetParam(), first, terms, scalarCountOfTerm, failedI);
                recordFailures(mine, failed, triangular(failedI), failedI);
            })));
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, WideKernelSampledTerms, testing::ValuesIn(kVectorKernels),
                         kernelTestName);

// Each row names its kernel, asks the CPU for that kernel's instructions and reaches the block
// loop built for them, with the terms it counts together. The loops count alike, so a row that
// called another target's loop would pass every count test, only slower, or stop on a CPU that
// lacks the other target.
TEST(DivisorKernelTable, EachRowRunsTheLoopBuiltForItsOwnInstructions) {
    struct ExpectedRow {
        DivisorKernel kernel;
        std::string_view name;
        std::int32_t laneWidth;  // 1: no block loop, each divisor tested on its own
        std::int32_t termsTogether;
        bool supported;
        bool measuringOnly;
    };
    const ExpectedRow expected[] = {
        {DivisorKernel::scalar, "scalar", 1, 1, true, false},
#if TRIGROUPS_X86_KERNELS
        {DivisorKernel::sse41, "sse4.1", 4, 4, static_cast<bool>(__builtin_cpu_supports("sse4.1")),
         false},
        {DivisorKernel::avx2, "avx2", 8, 4, static_cast<bool>(__builtin_cpu_supports("avx2")),
         false},
        {DivisorKernel::avx2Previous, "avx2-previous", 8, 1,
         static_cast<bool>(__builtin_cpu_supports("avx2")), true},
#endif
#if TRIGROUPS_NEON_KERNELS
        {DivisorKernel::neon, "neon", 4, 4, true, false},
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
        EXPECT_EQ(termsCountedTogether(row.kernel), expected[i].termsTogether) << row.name;
        EXPECT_EQ(kernelSupported(row.kernel), expected[i].supported) << row.name;
        EXPECT_EQ(row.measuringOnly, expected[i].measuringOnly) << row.name;
    }
}

TEST(DivisorKernelChoice, TakesTheWidestKernelTheCpuHas) {
    const DivisorKernel expected = kernelSupported(DivisorKernel::neon)    ? DivisorKernel::neon
                                   : kernelSupported(DivisorKernel::avx2)  ? DivisorKernel::avx2
                                   : kernelSupported(DivisorKernel::sse41) ? DivisorKernel::sse41
                                                                           : DivisorKernel::scalar;
    EXPECT_EQ(prepareDivisorKernel(), expected);
}

// The first answer and the state it leaves, whichever kernel is forced, for n that end the
// terms counted together after each of 1 to 4 terms.
TEST(DivisorKernelChoice, EveryForcedKernelLeavesTheSameState) {
    struct Run {
        std::int32_t n;
        std::int32_t m;
    };
    const Run runs[] = {{2, 2},     {3, 4},     {4, 4},     {5, 4},    {6, 4},
                        {7, 6},     {8, 9},     {9, 6},     {10, 4},   {3001, 40},
                        {3002, 40}, {3003, 40}, {3004, 40}, {3005, 48}};
    for (const Run& run : runs) {
        ProgramState reference;
        forceDivisorKernel(DivisorKernel::scalar);
        const Real6 referenceSum = sumByDivisorThreshold(reference, run.n, run.m);
        for (const DivisorKernel kernel : kVectorKernels) {
            if (!kernelSupported(kernel)) {
                continue;
            }
            forceDivisorKernel(kernel);
            EXPECT_EQ(prepareDivisorKernel(), kernel);
            ProgramState state;
            EXPECT_EQ(sumByDivisorThreshold(state, run.n, run.m), referenceSum)
                << kernelName(kernel) << ", n = " << run.n;
            EXPECT_EQ(state.divisorCount, reference.divisorCount) << run.n;
            EXPECT_EQ(state.trialDivisor, reference.trialDivisor) << run.n;
            EXPECT_EQ(state.evenSum, reference.evenSum) << run.n;
        }
    }
}

}  // namespace
}  // namespace trigroups
