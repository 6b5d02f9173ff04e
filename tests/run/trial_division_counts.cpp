// The divisor counts of the first answer's terms by plain trial division, j up to the integer
// square root, in place of the counts from factors: with app/main.cpp and the program's own
// libraries this makes trigroups_trial_division, the same program but for how it counts, which
// takes seconds on the worst input instead of milliseconds, so that a test can interrupt a run
// in the middle of its computation.
#include <cstdint>

#include "app/term_divisor_counts.h"
#include "tests/support/plain_divisor_count.h"

namespace trigroups {

TermDivisorCounts::TermDivisorCounts(std::int32_t /*lastIndex*/) noexcept {}

std::int32_t TermDivisorCounts::of(std::int32_t termIndex) const noexcept {
    return plainDivisorCount(triangular(termIndex));
}

}  // namespace trigroups
