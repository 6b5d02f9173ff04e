#include "app/divisor_term_counts.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace trigroups {

std::int32_t TermDivisorCounts::count(std::int32_t termIndex, std::int32_t lastIndex,
                                      std::uint32_t x, std::int32_t lastTrialDivisor) noexcept {
    // termIndex (at least 2) and firstIndex_ (at least 0) are below 2^31, and lastIndex is at
    // least termIndex, so neither difference wraps.
    const std::int32_t ahead = termIndex - firstIndex_;
    if (ahead >= 0 && ahead < held_) {
        const auto k = static_cast<std::size_t>(ahead);
        if (xs_[k] == x && lasts_[k] == lastTrialDivisor) {
            return counts_[k];
        }
    }
    // The next terms go with this one while they are at most lastIndex and below 2^31, so never
    // past the term whose square root stops the run. Their last trial divisors are their integer
    // square roots, which grow from term to term by 0 or 1, as the roots grow by less than 1.
    const std::int32_t together = termsCountedTogether(kernel_);
    xs_[0] = x;
    lasts_[0] = lastTrialDivisor;
    std::int32_t size = 1;
    for (; size < together && size <= lastIndex - termIndex; ++size) {
        const auto k = static_cast<std::size_t>(size);
        const std::uint64_t next =
            std::uint64_t{xs_[k - 1]} + static_cast<std::uint64_t>(termIndex + size);
        if (next > INT32_MAX) {
            break;
        }
        std::int32_t root = lasts_[k - 1];
        while (static_cast<std::uint64_t>(root + 1) * static_cast<std::uint64_t>(root + 1) <=
               next) {
            ++root;
        }
        xs_[k] = static_cast<std::uint32_t>(next);
        lasts_[k] = root;
    }
    const auto terms = static_cast<std::size_t>(size);
    countDivisorsOfTerms(kernel_, 2, TermRun{x, static_cast<std::uint32_t>(termIndex) + 1U},
                         std::span(lasts_).first(terms), std::span(counts_).first(terms));
    firstIndex_ = termIndex;
    held_ = size;
    return counts_[0];
}

}  // namespace trigroups
