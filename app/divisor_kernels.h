// Counting the divisors of a positive 32-bit integer within a range of trial divisors, without
// a hardware division: one scalar form and, on x86-64, 4- and 8-lane forms for the CPUs that
// have them, chosen once per run; on AArch64 a 4-lane form that every CPU there has.
#pragma once

#include <cstdint>

namespace trigroups {

// One above the integer square root of 2^31 - 1: the largest trial divisor of the first answer.
inline constexpr std::int32_t kLargestTrialDivisor = 46341;

enum class DivisorKernel : std::uint8_t { scalar, sse41, avx2, neon };

// Whether this CPU can run the kernel; the scalar one runs everywhere.
bool kernelSupported(DivisorKernel kernel) noexcept;

const char* kernelName(DivisorKernel kernel) noexcept;

// Builds the divisor tables and returns the kernel for this run: the forced one, if any, else
// the widest this CPU supports. Compiled in, the tables would add 362 KB to the executable;
// filling them takes well under a millisecond, so every call fills them, whatever n is.
DivisorKernel prepareDivisorKernel() noexcept;

// For benchmarks and tests: the kernel that prepareDivisorKernel returns from now on, which
// must be supported. The program itself never calls it.
void forceDivisorKernel(DivisorKernel kernel) noexcept;

// Whether j divides x, for 1 <= j <= kLargestTrialDivisor and 0 <= x <= 2^31 - 1, from the
// tables (built by prepareDivisorKernel).
bool dividesFused(std::uint32_t x, std::uint32_t j) noexcept;

// The number of j in [first, last] that divide x, for 1 <= x <= 2^31 - 1, 1 <= first and
// last <= kLargestTrialDivisor (none when first > last), with the given supported kernel.
std::int32_t countDivisorsInRange(DivisorKernel kernel, std::uint32_t x, std::int32_t first,
                                  std::int32_t last) noexcept;

}  // namespace trigroups
