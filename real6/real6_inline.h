// The steps of the Real6 operations on the integer form of the layout, inline so that the
// program's hot paths inline them: the program-facing operations (real6_checked.h) and the
// decimal output (real6_output.cpp). The installed operations (trigroups/real6/arithmetic.h)
// are the same steps, called out of line.
#pragma once

#include <bit>
#include <cstdint>

#include "real6/real6_layout.h"

namespace trigroups::real6 {

// The integer forms of fromInt32 and trunc.
constexpr Bits fromInt32Bits(std::int32_t n) noexcept {
    if (n == 0) {
        return 0;
    }
    const auto raw = static_cast<std::uint32_t>(n);
    const std::uint32_t sign = raw >> 31U;
    const std::uint32_t magnitude = sign != 0 ? 0U - raw : raw;
    const auto highestBit = static_cast<std::uint32_t>(std::bit_width(magnitude)) - 1U;
    return pack(exponentOfPowerOfTwo(highestBit), sign,
                static_cast<std::uint64_t>(magnitude) << (kFractionBits - highestBit));
}

constexpr Int32Result truncBits(Bits bits) noexcept {
    const std::uint32_t exponent = exponentOf(bits);
    if (exponent >= exponentOfPowerOfTwo(32)) [[unlikely]] {
        return Int32Result{0, kErrorInvalidOperation};
    }
    if (exponent < exponentOfPowerOfTwo(0)) {
        return Int32Result{0, 0};
    }
    const std::uint32_t sign = signOf(bits);
    // 2^32 > magnitude >= 1.
    const auto magnitude =
        static_cast<std::uint32_t>(significandOf(bits) >> (kIntegerSignificandExponent - exponent));
    if (magnitude > 0x7FFFFFFFU + sign) [[unlikely]] {
        return Int32Result{0, kErrorInvalidOperation};
    }
    const std::uint32_t raw = sign != 0 ? 0U - magnitude : magnitude;
    // raw is within the 32-bit range by the test above; this is its two's-complement value.
    return Int32Result{static_cast<std::int32_t>(raw), 0};
}

namespace detail {

// tryAdd and trySubtract work on a window: the significand followed by a guard byte.
inline constexpr std::uint32_t kGuardBits = 8;
inline constexpr std::uint32_t kWindowBits = kSignificandBits + kGuardBits;
inline constexpr std::uint64_t kWindowLimit = std::uint64_t{1} << kWindowBits;

// tryAdd with both operands' sign bits as given; trySubtract inverts b's first.
constexpr BitsResult addBits(Bits a, Bits b) noexcept {
    if (exponentOf(b) == 0) {
        return success(a);
    }
    if (exponentOf(a) == 0) {
        return success(b);
    }
    // On equal exponents a is the small operand.
    const bool aIsLarge = exponentOf(a) > exponentOf(b);
    const Bits large = aIsLarge ? a : b;
    const Bits small = aIsLarge ? b : a;
    const std::uint32_t shift = exponentOf(large) - exponentOf(small);
    // 41 or more apart, the small operand's window lies below half a guard unit.
    if (shift > kSignificandBits) {
        return success(large);
    }
    const std::uint64_t largeWindow = significandOf(large) << kGuardBits;
    // The bits shifted out are dropped, also when the signs differ.
    const std::uint64_t smallWindow = (significandOf(small) << kGuardBits) >> shift;
    auto exponent = static_cast<std::int32_t>(exponentOf(large));

    if (signOf(large) == signOf(small)) {
        std::uint64_t window = largeWindow + smallWindow;
        if (window >= kWindowLimit) {
            window >>= 1U;
            ++exponent;
            if (exponent >= kExponentLimit) [[unlikely]] {
                return failure(kErrorRealOverflow);
            }
        }
        return roundAndPack(exponent, signOf(large), window, kGuardBits);
    }

    const bool smallWins = smallWindow >= largeWindow;
    const std::uint64_t window = smallWins ? smallWindow - largeWindow : largeWindow - smallWindow;
    const std::uint32_t sign = smallWins ? signOf(small) : signOf(large);
    if (window == 0) {
        return success(0);
    }
    // Normalising until the window's top bit is set; reaching exponent 0 on the way is zero.
    const auto normaliseShift =
        static_cast<std::uint32_t>(std::countl_zero(window)) - (64U - kWindowBits);
    const auto normaliseSteps = static_cast<std::int32_t>(normaliseShift);
    if (exponent <= normaliseSteps) {
        return success(0);
    }
    return roundAndPack(exponent - normaliseSteps, sign, window << normaliseShift, kGuardBits);
}

constexpr BitsResult multiplyBits(Bits a, Bits b) noexcept {
    if (exponentOf(a) == 0 || exponentOf(b) == 0) {
        return success(0);
    }
    const UInt128 product = static_cast<UInt128>(significandOf(a)) * significandOf(b);
    // A product of 80 bits keeps its top 40, one of 79 bits its top 40 below bit 79.
    const std::uint32_t wideProduct = (product >> (2U * kSignificandBits - 1U)) != 0 ? 1U : 0U;
    const std::int32_t exponent =
        static_cast<std::int32_t>(exponentOf(a) + exponentOf(b) + wideProduct) -
        static_cast<std::int32_t>(kExponentBias);
    return roundAndPack(exponent, signOf(a) ^ signOf(b), product, kFractionBits + wideProduct);
}

// One quotient bit beyond the significand decides the rounding of a quotient; it has no exact
// half, so rounding its floor half up is rounding to nearest.
inline constexpr std::uint32_t kQuotientRoundingBits = 1;

constexpr BitsResult divideBits(Bits a, Bits b) noexcept {
    if (exponentOf(b) == 0) [[unlikely]] {
        return failure(kErrorDivisionByZero);
    }
    if (exponentOf(a) == 0) {
        return success(0);
    }
    const std::uint64_t dividend = significandOf(a);
    const std::uint64_t divisor = significandOf(b);
    const std::uint32_t smallerDividend = dividend < divisor ? 1U : 0U;
    const UInt128 numerator = static_cast<UInt128>(dividend)
                              << (kFractionBits + kQuotientRoundingBits + smallerDividend);
    const auto unrounded = static_cast<std::uint64_t>(numerator / divisor);
    const std::int32_t exponent =
        static_cast<std::int32_t>(exponentOf(a)) - static_cast<std::int32_t>(exponentOf(b)) +
        static_cast<std::int32_t>(kExponentBias) - static_cast<std::int32_t>(smallerDividend);
    return roundAndPack(exponent, signOf(a) ^ signOf(b), unrounded, kQuotientRoundingBits);
}

constexpr Real6Order compareBits(Bits a, Bits b) noexcept {
    // Maps each operand to a signed key in the same order: the magnitude (exponent above
    // fraction, nothing beside an exponent of 0) for a clear sign bit, its complement for a
    // set one, so every negative key, zero magnitude included, lies below every positive.
    const auto keyOf = [](Bits bits) {
        const std::uint64_t exponent = exponentOf(bits);
        const std::uint64_t magnitude =
            exponent == 0 ? 0U : (exponent << kFractionBits) | fractionOf(bits);
        const std::uint64_t signMask = 0U - static_cast<std::uint64_t>(signOf(bits));
        return static_cast<std::int64_t>(magnitude ^ signMask);
    };
    const std::int64_t keyA = keyOf(a);
    const std::int64_t keyB = keyOf(b);
    if (keyA < keyB) {
        return Real6Order::less;
    }
    return keyA > keyB ? Real6Order::greater : Real6Order::equal;
}

// The exponent byte decreased by 1, the other bits kept.
constexpr Bits halved(Bits x) noexcept {
    return (x & ~kExponentMask) | ((x - 1U) & kExponentMask);
}

constexpr BitsResult sqrtBits(Bits a) noexcept {
    const std::uint32_t exponent = exponentOf(a);
    if (exponent == 0) {
        return success(a);
    }
    if (signOf(a) != 0) [[unlikely]] {
        return failure(kErrorInvalidOperation);
    }
    // Halving the unbiased exponent: a start between half the root and the root.
    const std::uint32_t startExponent = exponent / 2U + kExponentBias / 2U;
    // Once a step is below 2^-20 of the estimate, the error left is about its square, 2^-40:
    // the last place.
    const std::uint32_t stopExponent = startExponent - kSignificandBits / 2U;
    Bits estimate = (a & ~kExponentMask) | startExponent;
    // None of the inner operations can fail for a positive operand.
    while (true) {
        const Bits quotient = divideBits(a, estimate).bits;
        const Bits next = halved(addBits(quotient, estimate).bits);
        const Bits step = addBits(next, estimate ^ kSignBit).bits;
        estimate = next;
        if (exponentOf(step) < stopExponent) {
            return success(estimate);
        }
    }
}

}  // namespace detail

}  // namespace trigroups::real6
