// Real6 values built and taken apart in the tests themselves, from the byte layout and exact
// integer arithmetic, so that the expected values share no code with real6/.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "real6/real6.h"

namespace trigroups {

__extension__ typedef unsigned __int128 ExactWide;

// Byte 0 the exponent biased so that 0x81 is 1.0, then 39 fraction bits below a hidden 1 with
// byte 1 least significant, and the sign in bit 7 of byte 5: a significand M of 40 bits at
// exponent e stands for M * 2^(e - 168).
inline constexpr std::int32_t kExactPowerOffset = 168;
inline constexpr std::uint64_t kExactHiddenBit = std::uint64_t{1} << 39U;
inline constexpr std::uint64_t kExactFractionMask = kExactHiddenBit - 1U;

// The Real6 of the given exponent byte, sign and fraction (bits past the 39th are dropped).
inline Real6 real6FromParts(std::uint32_t exponent, bool negative, std::uint64_t fraction) {
    Real6 x;
    x.bytes[0] = static_cast<std::uint8_t>(exponent);
    for (std::size_t i = 1; i < 6; ++i) {
        x.bytes[i] = static_cast<std::uint8_t>(fraction >> (8U * (i - 1U)));
    }
    x.bytes[5] = static_cast<std::uint8_t>((x.bytes[5] & 0x7FU) | (negative ? 0x80U : 0U));
    return x;
}

// The 39 fraction bits, whatever the exponent byte.
inline std::uint64_t fractionBits(const Real6& x) {
    std::uint64_t fraction = x.bytes[5] & 0x7FU;
    for (std::size_t i = 4; i >= 1; --i) {
        fraction = (fraction << 8U) | x.bytes[i];
    }
    return fraction;
}

inline bool signBitSet(const Real6& x) {
    return (x.bytes[5] & 0x80U) != 0;
}

inline Real6 negated(Real6 x) {
    x.bytes[5] = static_cast<std::uint8_t>(x.bytes[5] ^ 0x80U);
    return x;
}

// Exponent and fraction of a non-zero value as one count: neighbouring magnitudes differ by 1.
inline std::uint64_t magnitudeCount(const Real6& x) {
    return (std::uint64_t{x.bytes[0]} << 39U) | fractionBits(x);
}

inline Real6 fromMagnitudeCount(std::uint64_t count, bool negative) {
    return real6FromParts(static_cast<std::uint32_t>(count >> 39U), negative,
                          count & kExactFractionMask);
}

// ±numerator / denominator * 2^power rounded to 40 significant bits, to nearest with a half
// away from zero; zero below the range, error 205 above it. Scaling the quotient into
// [2^39, 2^40) stays within 128 bits for a denominator below 2^87 and a numerator below 2^126.
inline Real6Result nearestReal6(bool negative, ExactWide numerator, ExactWide denominator,
                                std::int32_t power) {
    if (numerator == 0) {
        return Real6Result{Real6{}, 0};
    }
    while (numerator < (denominator << 39U)) {
        numerator <<= 1U;
        --power;
    }
    while (numerator >= (denominator << 40U)) {
        denominator <<= 1U;
        ++power;
    }
    auto significand =
        static_cast<std::uint64_t>((2U * numerator + denominator) / (2U * denominator));
    if (significand == 2U * kExactHiddenBit) {
        significand >>= 1U;
        ++power;
    }
    const std::int32_t exponent = power + kExactPowerOffset;
    if (exponent <= 0) {
        return Real6Result{Real6{}, 0};
    }
    if (exponent >= 256) {
        return Real6Result{Real6{}, kErrorRealOverflow};
    }
    return Real6Result{real6FromParts(static_cast<std::uint32_t>(exponent), negative, significand),
                       0};
}

// The Real6 of a whole number that it holds exactly (below 2^40, or with enough low zeros).
inline Real6 exactReal(std::uint64_t value) {
    const Real6Result nearest = nearestReal6(false, value, 1, 0);
    EXPECT_EQ(nearest.error, 0);
    if (value != 0) {
        const std::int32_t scale = nearest.value.bytes[0] - kExactPowerOffset;
        const std::uint64_t significand = kExactHiddenBit | fractionBits(nearest.value);
        const std::uint64_t back = scale >= 0 ? significand << static_cast<std::uint32_t>(scale)
                                              : significand >> static_cast<std::uint32_t>(-scale);
        EXPECT_EQ(back, value) << value << " is not exact in 40 bits";
    }
    return nearest.value;
}

}  // namespace trigroups
