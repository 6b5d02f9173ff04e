// The checks that the divisibility tests run per triangular number, quick or exhaustive.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "app/divisor_blocks.h"
#include "app/divisor_kernels.h"
#include "tests/app/divisibility_sweep.h"

namespace trigroups {

// The fused decision against the loop's Real6 steps for every j up to x's bound.
inline std::uint64_t fusedAgainstReal6(std::uint32_t x, std::int32_t& failedJ) {
    std::uint64_t failed = 0;
    const std::int32_t bound = trialBound(x);
    for (std::int32_t j = 2; j <= bound; ++j) {
        if (dividesFused(x, static_cast<std::uint32_t>(j)) != real6QuotientIsWhole(x, j)) {
            failedJ = j;
            ++failed;
        }
    }
    return failed;
}

// The kernel's count against the scalar kernel's over [2, bound] and over a range whose ends
// move through the residues mod 8 from one x to the next.
inline std::uint64_t kernelAgainstScalar(DivisorKernel kernel, std::uint32_t x,
                                         std::int32_t& failedJ) {
    const std::int32_t bound = trialBound(x);
    const auto first = static_cast<std::int32_t>(1U + x % 8U);
    const auto last = static_cast<std::int32_t>(bound - static_cast<std::int32_t>(x / 8U % 8U));
    std::uint64_t failed = 0;
    if (countDivisorsInRange(kernel, x, 2, bound) !=
        countDivisorsInRange(DivisorKernel::scalar, x, 2, bound)) {
        failedJ = bound;
        ++failed;
    }
    if (countDivisorsInRange(kernel, x, first, last) !=
        countDivisorsInRange(DivisorKernel::scalar, x, first, last)) {
        failedJ = first;
        ++failed;
    }
    return failed;
}

// The last trial divisors of the terms T(first), T(first + 1), ..., one per element of lasts.
inline void trialBoundsOfTerms(std::int32_t first, std::span<std::int32_t> lasts) {
    for (std::size_t k = 0; k < lasts.size(); ++k) {
        lasts[k] = trialBound(triangular(first + static_cast<std::int32_t>(k)));
    }
}

// The terms T(first) .. T(first + size - 1), at most kMostTermsCountedTogether of them, counted
// together over [2, their bounds] with the kernel, against alone(i), each term's count alone.
// Returns the number of terms counted otherwise, and one of them in failedI.
template <typename Alone>
std::uint64_t termsTogetherAgainstAlone(DivisorKernel kernel, std::int32_t first, std::int32_t size,
                                        const Alone& alone, std::int32_t& failedI) {
    std::array<std::int32_t, kMostTermsCountedTogether> lasts{};
    std::array<std::int32_t, kMostTermsCountedTogether> counts{};
    const auto terms = static_cast<std::size_t>(size);
    trialBoundsOfTerms(first, std::span(lasts).first(terms));
    countDivisorsOfTerms(kernel, 2,
                         TermRun{triangular(first), static_cast<std::uint32_t>(first) + 1U},
                         std::span(lasts).first(terms), std::span(counts).first(terms));
    std::uint64_t failed = 0;
    for (std::int32_t k = 0; k < size; ++k) {
        if (counts[static_cast<std::size_t>(k)] != alone(first + k)) {
            failedI = first + k;
            ++failed;
        }
    }
    return failed;
}

// T(i)'s count over [2, its bound] with the scalar kernel.
inline std::int32_t scalarCountOfTerm(std::int32_t i) {
    const std::uint32_t x = triangular(i);
    return countDivisorsInRange(DivisorKernel::scalar, x, 2, trialBound(x));
}

inline void expectNoFailure(const SweepFailure& failure) {
    EXPECT_EQ(failure.count, 0U) << "first at x = " << failure.firstX << ", j = " << failure.firstJ;
}

// Prepares the tables; returns false (and the test skips) when the CPU lacks the kernel.
inline bool prepareKernel(DivisorKernel kernel) {
    prepareDivisorKernel();
    return kernelSupported(kernel);
}

// The kernels of this build's target: those that a run takes, which the slow tests sweep; those
// and the one kept for measuring against; and every kernel, the scalar one first.
#if TRIGROUPS_NEON_KERNELS
inline constexpr DivisorKernel kWideKernels[] = {DivisorKernel::neon};
inline constexpr DivisorKernel kVectorKernels[] = {DivisorKernel::neon};
inline constexpr DivisorKernel kEveryKernel[] = {DivisorKernel::scalar, DivisorKernel::neon};
#else
inline constexpr DivisorKernel kWideKernels[] = {DivisorKernel::sse41, DivisorKernel::avx2};
inline constexpr DivisorKernel kVectorKernels[] = {DivisorKernel::sse41, DivisorKernel::avx2,
                                                   DivisorKernel::avx2Previous};
inline constexpr DivisorKernel kEveryKernel[] = {DivisorKernel::scalar, DivisorKernel::sse41,
                                                 DivisorKernel::avx2, DivisorKernel::avx2Previous};
#endif

inline std::string kernelTestName(const testing::TestParamInfo<DivisorKernel>& info) {
    switch (info.param) {
        case DivisorKernel::scalar:
            return "scalar";
        case DivisorKernel::sse41:
            return "sse41";
        case DivisorKernel::avx2:
            return "avx2";
        case DivisorKernel::avx2Previous:
            return "avx2Previous";
        case DivisorKernel::neon:
            return "neon";
    }
    return "unknown";
}

}  // namespace trigroups
