// d(T(i)), the number of divisors of the triangular number T(i) = i (i + 1) / 2, for the first
// answer's terms. The program counts them from factors (term_divisor_counts.cpp); a test-only
// build of the same program links plain trial division in their place
// (tests/run/trial_division_counts.cpp).
#pragma once

#include <cstdint>

namespace trigroups {

// T(65535) = 2147450880 is the last triangular number below 2^31: the pass after it wraps the
// running sum and stops the run.
inline constexpr std::int32_t kLastTermIndex = 65535;

class TermDivisorCounts {
  public:
    // Ready to count T(2) .. T(lastIndex), for lastIndex from 2 to kLastTermIndex. All objects
    // share one table, which each fills as far as it needs, so they are made one at a time:
    // never on two threads at once.
    explicit TermDivisorCounts(std::int32_t lastIndex) noexcept;

    // d(T(termIndex)), for termIndex from 2 to the lastIndex given.
    [[nodiscard]] std::int32_t of(std::int32_t termIndex) const noexcept;
};

}  // namespace trigroups
