// T(i) and d(x) in plain 32-bit integers, the references for the first answer's counts.
#pragma once

#include <cstdint>

namespace trigroups {

inline std::uint32_t triangular(std::int32_t i) {
    const auto k = static_cast<std::uint32_t>(i);
    return k * (k + 1U) / 2U;
}

// d(x) by plain trial division: each j up to the integer root that leaves no remainder counts
// with its partner x / j, the root itself once.
inline std::int32_t plainDivisorCount(std::uint32_t x) {
    std::int32_t count = 0;
    for (std::uint32_t j = 1; j * j <= x; ++j) {
        if (x % j == 0) {
            count += j * j == x ? 1 : 2;
        }
    }
    return count;
}

}  // namespace trigroups
