// sumByDivisorThreshold on its largest inputs at every threshold that decides a term, against
// sums recomputed from counts of their own: seconds in all, so labelled slow.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "app/divisor_sum.h"
#include "real6/real6.h"
#include "tests/app/trial_loop.h"
#include "tests/support/real6_exact.h"

namespace trigroups {
namespace {

// The number of divisors of every k up to limit, each divisor marking its multiples.
std::vector<std::int32_t> divisorCountsUpTo(std::uint32_t limit) {
    std::vector<std::int32_t> counts(limit + 1U, 0);
    for (std::uint32_t d = 1; d <= limit; ++d) {
        for (std::uint32_t multiple = d; multiple <= limit; multiple += d) {
            ++counts[multiple];
        }
    }
    return counts;
}

// The exact count of every term T(2) .. T(65535): T(i) = i (i + 1) / 2 with i and i + 1
// coprime, so its count is the product of the counts of its two coprime halves.
std::vector<std::int32_t> termCounts(const std::vector<std::int32_t>& counts) {
    std::vector<std::int32_t> terms;
    for (std::int32_t index = 2; index <= kLastTermBelow2To31; ++index) {
        const auto i = static_cast<std::uint32_t>(index);
        const std::uint32_t low = i % 2U == 0 ? i / 2U : i;
        const std::uint32_t high = i % 2U == 0 ? i + 1U : (i + 1U) / 2U;
        terms.push_back(counts[low] * counts[high]);
    }
    return terms;
}

// The first answer for n built from the exact counts of T(2) .. T(n), the terms added in the
// program's order and with its Real6 addition.
Real6 sumFromExactCounts(const std::vector<std::int32_t>& termCount, std::int32_t n,
                         std::int32_t m) {
    Real6 qualifying = m == 1 ? real6::exactFromInt32(1) : Real6{};
    Real6 even{};
    for (std::int32_t index = 2; index <= n; ++index) {
        const std::uint32_t term = triangular(index);
        const Real6 x = real6::exactFromInt32(static_cast<std::int32_t>(term));
        if (termCount[static_cast<std::size_t>(index - 2)] >= m) {
            qualifying = real6::tryAdd(x, qualifying).value;
        } else if (term % 2U == 0) {
            even = real6::tryAdd(x, even).value;
        }
    }
    return real6::orderOf(qualifying, Real6{}) != Real6Order::equal ? qualifying : even;
}

// At a threshold m a term's count decides whether the term joins the sum: a count found too
// small shows at m = the true count, one found too large at m = the true count + 1. Both are
// tried for every count that some term has; m = 0 and 1 take every term. Up to n = 18753 every
// sum stays below 2^40 and is exact, so a term wrongly in or out always shows; past it a term
// is above 1.7e8, far beyond what the roundings of 65535 additions near 2^45 can hide.
TEST(SumByDivisorThresholdCounts, AgreeWithExactCountsForEveryTermAtEveryDecidingThreshold) {
    const std::vector<std::int32_t> termCount =
        termCounts(divisorCountsUpTo(static_cast<std::uint32_t>(kLastTermBelow2To31) + 1U));
    std::set<std::int32_t> thresholds = {0, 1};
    for (const std::int32_t count : termCount) {
        thresholds.insert(count);
        thresholds.insert(count + 1);
    }
    constexpr std::int32_t kLastExactSum = 18753;
    for (const std::int32_t n : {kLastExactSum, kLastTermBelow2To31}) {
        for (const std::int32_t m : thresholds) {
            ProgramState state;
            EXPECT_EQ(sumByDivisorThreshold(state, n, m), sumFromExactCounts(termCount, n, m))
                << "n = " << n << ", m = " << m;
        }
    }
}

}  // namespace
}  // namespace trigroups
