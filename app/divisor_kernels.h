// Counting the divisors of a positive 32-bit integer within a range of trial divisors, without
// a hardware division: one scalar form and, on x86-64, 4- and 8-lane forms for the CPUs that
// have them, chosen once per run; on AArch64 a 4-lane form that every CPU there has. The vector
// forms count up to four dividends together, each load of their tables serving all of them.
#pragma once

#include <cstdint>
#include <span>

namespace trigroups {

// One above the integer square root of 2^31 - 1: the largest trial divisor of the first answer.
inline constexpr std::int32_t kLargestTrialDivisor = 46341;

// avx2Previous is the AVX2 kernel as it was before its one-compare test and shared loads: never
// chosen, it is there for the benchmarks to measure against.
enum class DivisorKernel : std::uint8_t { scalar, sse41, avx2, avx2Previous, neon };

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

// The most dividends that any kernel counts together.
inline constexpr std::int32_t kMostTermsCountedTogether = 4;

// How many dividends the kernel counts together, sharing each load of its tables: 1 when it
// counts each alone.
std::int32_t termsCountedTogether(DivisorKernel kernel) noexcept;

// The dividends of consecutive terms of the first answer: x, then each one greater than the one
// before by step, step + 1, step + 2, ...; T(i), T(i + 1), ... for x = T(i) and step = i + 1.
struct TermRun {
    std::uint32_t x;
    std::uint32_t step;
};

// The run's k-th dividend, k from 0, mod 2^32.
constexpr std::uint32_t termOf(TermRun run, std::uint32_t k) noexcept {
    return run.x + k * run.step + k * (k - 1U) / 2U;  // k (k - 1) is 0 for k = 0
}

// For each k below the size of lasts: the number of j in [first, lasts[k]] that divide the
// run's k-th dividend (1 <= x <= 2^31 - 1), into counts[k] (of the same size), as
// countDivisorsInRange gives it; the kernel takes termsCountedTogether of them at a time.
void countDivisorsOfTerms(DivisorKernel kernel, std::int32_t first, TermRun run,
                          std::span<const std::int32_t> lasts,
                          std::span<std::int32_t> counts) noexcept;

}  // namespace trigroups
