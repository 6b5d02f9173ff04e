// The divisor counts of the first answer's terms, counted ahead a few consecutive terms at a time
// so that they share the kernel's loads, and handed out one term at a time in the terms' order.
#pragma once

#include <array>
#include <cstdint>

#include "app/divisor_kernels.h"

namespace trigroups {

class TermDivisorCounts {
  public:
    explicit TermDivisorCounts(DivisorKernel kernel) noexcept : kernel_(kernel) {}

    // The number of j in [2, lastTrialDivisor] that divide x = T(termIndex), for x from 3 to
    // 2^31 - 1, lastTrialDivisor from 2 to kLargestTrialDivisor and termIndex <= lastIndex. A
    // term with no count held is counted with the terms after it up to lastIndex, as many as the
    // kernel takes together, the next ones' last trial divisors being their integer square
    // roots; so is a term whose count is held for another last trial divisor.
    [[nodiscard]] std::int32_t count(std::int32_t termIndex, std::int32_t lastIndex,
                                     std::uint32_t x, std::int32_t lastTrialDivisor) noexcept;

  private:
    using Terms = std::array<std::uint32_t, kMostTermsCountedTogether>;
    using Counts = std::array<std::int32_t, kMostTermsCountedTogether>;

    DivisorKernel kernel_;
    std::int32_t firstIndex_ = 0;  // the term index of the first count held
    std::int32_t held_ = 0;
    Terms xs_{};
    Counts lasts_{};
    Counts counts_{};
};

}  // namespace trigroups
