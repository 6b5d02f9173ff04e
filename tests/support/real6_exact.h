// Builds the Real6 of a whole number in the test itself, from its binary digits.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "real6/real6.h"

namespace trigroups {

// The Real6 of a whole number that it holds exactly (below 2^40, or with enough low zeros).
inline Real6 exactReal(std::uint64_t value) {
    if (value == 0) {
        return Real6{};
    }
    int top = 63;
    while ((value >> top) == 0) {
        --top;
    }
    const std::uint64_t significand = top <= 39 ? value << (39 - top) : value >> (top - 39);
    EXPECT_EQ(top <= 39 ? significand >> (39 - top) : significand << (top - 39), value);
    Real6 r;
    r.bytes[0] = static_cast<std::uint8_t>(129 + top);
    for (int i = 1; i < 6; ++i) {
        r.bytes[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(significand >> (8 * (i - 1)));
    }
    r.bytes[5] &= 0x7F;
    return r;
}

}  // namespace trigroups
