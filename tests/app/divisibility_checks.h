// The checks that the divisibility tests run per triangular number, quick or exhaustive.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

inline void expectNoFailure(const SweepFailure& failure) {
    EXPECT_EQ(failure.count, 0U) << "first at x = " << failure.firstX << ", j = " << failure.firstJ;
}

// Prepares the tables; returns false (and the test skips) when the CPU lacks the kernel.
inline bool prepareKernel(DivisorKernel kernel) {
    prepareDivisorKernel();
    return kernelSupported(kernel);
}

// The vector kernels that this build's target has.
#if TRIGROUPS_NEON_KERNELS
inline constexpr DivisorKernel kWideKernels[] = {DivisorKernel::neon};
#else
inline constexpr DivisorKernel kWideKernels[] = {DivisorKernel::sse41, DivisorKernel::avx2};
#endif

inline std::string kernelTestName(const testing::TestParamInfo<DivisorKernel>& info) {
    return info.param == DivisorKernel::avx2    ? "avx2"
           : info.param == DivisorKernel::sse41 ? "sse41"
           : info.param == DivisorKernel::neon  ? "neon"
                                                : "scalar";
}

}  // namespace trigroups
