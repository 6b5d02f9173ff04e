// The divisor counts of the first answer's terms by plain trial division, j up to the integer
// square root, in place of the counts from factors: with app/main.cpp and the program's own
// libraries this makes trigroups_trial_division, the same program but for how it counts, which
// takes seconds on the worst input instead of milliseconds, so that a test can interrupt a run
// in the middle of its computation.
#include <cstdint>

#include "app/term_divisor_counts.h"

namespace trigroups {

TermDivisorCounts::TermDivisorCounts(std::int32_t /*lastIndex*/) noexcept {}

std::int32_t TermDivisorCounts::of(std::int32_t termIndex) const noexcept {
    const auto i = static_cast<std::uint32_t>(termIndex);
    const std::uint32_t x = i * (i + 1U) / 2U;
    std::int32_t count = 0;
    for (std::uint32_t j = 1; j * j <= x; ++j) {
        if (x % j == 0) {
            count += j * j == x ? 1 : 2;
        }
    }
    return count;
}

}  // namespace trigroups
