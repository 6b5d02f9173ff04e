// The hot Real6 operations (fromInt32, compare, trunc, divide, add, subtract, sqrt) defined
// inline so that callers in other libraries inline them; included by real6.h only.
#pragma once

#include <bit>
#include <cstdint>

#include "real6/real6.h"

namespace trigroups::real6 {
namespace detail {

__extension__ typedef unsigned __int128 UInt128;

inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 39U;
inline constexpr std::uint64_t kFractionMask = kHiddenBit - 1U;
inline constexpr std::uint64_t kSignificandLimit = std::uint64_t{1} << 40U;
inline constexpr std::uint64_t kWindowLimit = std::uint64_t{1} << 48U;
inline constexpr std::uint64_t kWindowTopBit = std::uint64_t{1} << 47U;
inline constexpr std::uint64_t kWindowHalfGuard = 128U;
inline constexpr std::uint32_t kGuardBits = 8;
inline constexpr std::int32_t kExponentLimit = 256;

// The six bytes as one integer, byte 0 in the low bits: bits 0-7 exponent, 8-46 fraction,
// 47 sign.
constexpr std::uint64_t loadBits(Real6 x) noexcept {
    std::uint64_t bits = 0;
    for (std::uint32_t i = 0; i < 6U; ++i) {
        bits |= static_cast<std::uint64_t>(x.bytes[i]) << (8U * i);
    }
    return bits;
}

constexpr Real6 storeBits(std::uint64_t bits) noexcept {
    Real6 x;
    for (std::uint32_t i = 0; i < 6U; ++i) {
        x.bytes[i] = static_cast<std::uint8_t>(bits >> (8U * i));
    }
    return x;
}

// A non-zero value as ordinary integers; significand includes the hidden bit.
struct Unpacked {
    std::uint32_t exponent;
    std::uint32_t sign;
    std::uint64_t significand;
};

constexpr Unpacked unpack(Real6 x) noexcept {
    const std::uint64_t bits = loadBits(x);
    return Unpacked{static_cast<std::uint32_t>(bits & 0xFFU),
                    static_cast<std::uint32_t>(bits >> 47U),
                    ((bits >> 8U) & kFractionMask) | kHiddenBit};
}

// exponent must be 1..255; only the low 39 bits of significand are stored.
constexpr Real6 pack(std::uint32_t exponent, std::uint32_t sign,
                     std::uint64_t significand) noexcept {
    return storeBits(static_cast<std::uint64_t>(exponent) | ((significand & kFractionMask) << 8U) |
                     (static_cast<std::uint64_t>(sign) << 47U));
}

constexpr Real6 withInvertedSign(Real6 x) noexcept {
    x.bytes[5] = static_cast<std::uint8_t>(x.bytes[5] ^ 0x80U);
    return x;
}

constexpr Real6Result success(Real6 value) noexcept {
    return Real6Result{value, 0};
}

constexpr Real6Result failure(std::uint16_t error) noexcept {
    return Real6Result{Real6{}, error};
}

// The last steps that multiply and divide share: a significand that rounded up to 2^40 moves
// to the next exponent; an exponent of 0 or less is zero, one of 256 or more overflows.
constexpr Real6Result finishRoundedSignificand(std::int32_t exponent, std::uint32_t sign,
                                               std::uint64_t significand) noexcept {
    if (significand == kSignificandLimit) {
        significand = kHiddenBit;
        ++exponent;
    }
    if (exponent <= 0) {
        return success(Real6{});
    }
    if (exponent >= kExponentLimit) [[unlikely]] {
        return failure(kErrorRealOverflow);
    }
    return success(pack(static_cast<std::uint32_t>(exponent), sign, significand));
}

// Rounds a 48-bit window on its guard byte, a half going away from zero, and packs the
// result; a carry out of 48 bits moves to the next exponent.
constexpr Real6Result roundWindow(std::uint64_t window, std::uint32_t exponent,
                                  std::uint32_t sign) noexcept {
    window += kWindowHalfGuard;
    if (window >= kWindowLimit) {
        window = kWindowTopBit;
        ++exponent;
    }
    if (exponent >= static_cast<std::uint32_t>(kExponentLimit)) [[unlikely]] {
        return failure(kErrorRealOverflow);
    }
    return success(pack(exponent, sign, window >> kGuardBits));
}

// add with both operands' sign bits as given; subtract inverts b's first.
constexpr Real6Result addSigned(Real6 a, Real6 b) noexcept {
    if (b.bytes[0] == 0) {
        return success(a);
    }
    if (a.bytes[0] == 0) {
        return success(b);
    }
    // On equal exponents a is the small operand.
    const bool aIsLarge = a.bytes[0] > b.bytes[0];
    const Real6 largeBytes = aIsLarge ? a : b;
    const Unpacked large = unpack(largeBytes);
    const Unpacked small = unpack(aIsLarge ? b : a);
    const std::uint32_t shift = large.exponent - small.exponent;
    if (shift >= 41U) {
        return success(largeBytes);
    }
    const std::uint64_t largeWindow = large.significand << kGuardBits;
    // The bits shifted out are dropped, also when the signs differ.
    const std::uint64_t smallWindow = (small.significand << kGuardBits) >> shift;
    std::uint32_t exponent = large.exponent;

    if (large.sign == small.sign) {
        std::uint64_t window = largeWindow + smallWindow;
        if (window >= kWindowLimit) {
            window >>= 1U;
            ++exponent;
            if (exponent >= static_cast<std::uint32_t>(kExponentLimit)) [[unlikely]] {
                return failure(kErrorRealOverflow);
            }
        }
        return roundWindow(window, exponent, large.sign);
    }

    const bool smallWins = smallWindow >= largeWindow;
    const std::uint64_t window = smallWins ? smallWindow - largeWindow : largeWindow - smallWindow;
    const std::uint32_t sign = smallWins ? small.sign : large.sign;
    if (window == 0) {
        return success(Real6{});
    }
    // Normalising until bit 47 is set; reaching exponent 0 on the way is zero.
    const auto normaliseShift = static_cast<std::uint32_t>(std::countl_zero(window)) - (64U - 48U);
    if (exponent <= normaliseShift) {
        return success(Real6{});
    }
    return roundWindow(window << normaliseShift, exponent - normaliseShift, sign);
}

constexpr Real6 halved(Real6 x) noexcept {
    x.bytes[0] = static_cast<std::uint8_t>(x.bytes[0] - 1U);
    return x;
}

}  // namespace detail

inline constexpr Real6 fromInt32(std::int32_t n) noexcept {
    if (n == 0) {
        return Real6{};
    }
    const auto raw = static_cast<std::uint32_t>(n);
    const std::uint32_t sign = raw >> 31U;
    const std::uint32_t magnitude = sign != 0 ? 0U - raw : raw;
    const auto highestBit = static_cast<std::uint32_t>(std::bit_width(magnitude)) - 1U;
    return detail::pack(129U + highestBit, sign,
                        static_cast<std::uint64_t>(magnitude) << (39U - highestBit));
}

inline constexpr Real6Result add(Real6 a, Real6 b) noexcept {
    return detail::addSigned(a, b);
}

inline constexpr Real6Result subtract(Real6 a, Real6 b) noexcept {
    return detail::addSigned(a, detail::withInvertedSign(b));
}

inline constexpr Real6Result divide(Real6 a, Real6 b) noexcept {
    if (b.bytes[0] == 0) [[unlikely]] {
        return detail::failure(kErrorDivisionByZero);
    }
    if (a.bytes[0] == 0) {
        return detail::success(Real6{});
    }
    const detail::Unpacked dividend = detail::unpack(a);
    const detail::Unpacked divisor = detail::unpack(b);
    const std::uint32_t smallerDividend = dividend.significand < divisor.significand ? 1U : 0U;
    const std::int32_t exponent = static_cast<std::int32_t>(dividend.exponent) -
                                  static_cast<std::int32_t>(divisor.exponent) + 129 -
                                  static_cast<std::int32_t>(smallerDividend);
    // One quotient bit beyond the significand decides the rounding; the quotient has no
    // exact half, so rounding its floor half up is rounding to nearest.
    const detail::UInt128 numerator = static_cast<detail::UInt128>(dividend.significand)
                                      << (40U + smallerDividend);
    const auto doubled = static_cast<std::uint64_t>(numerator / divisor.significand);
    return detail::finishRoundedSignificand(exponent, dividend.sign ^ divisor.sign,
                                            (doubled + 1U) >> 1U);
}

inline constexpr Real6Order compare(Real6 a, Real6 b) noexcept {
    // Maps each operand to a signed key in the same order: the magnitude (exponent above
    // fraction, nothing beside an exponent of 0) for a clear sign bit, its complement for a
    // set one, so every negative key, zero magnitude included, lies below every positive.
    const auto keyOf = [](Real6 x) {
        const std::uint64_t bits = detail::loadBits(x);
        const std::uint64_t exponent = bits & 0xFFU;
        const std::uint64_t magnitude =
            exponent == 0 ? 0U : (exponent << 39U) | ((bits >> 8U) & detail::kFractionMask);
        const std::uint64_t signMask = 0U - (bits >> 47U);
        return static_cast<std::int64_t>(magnitude ^ signMask);
    };
    const std::int64_t keyA = keyOf(a);
    const std::int64_t keyB = keyOf(b);
    return static_cast<Real6Order>(static_cast<std::int8_t>((keyA > keyB) - (keyA < keyB)));
}

inline constexpr Int32Result trunc(Real6 a) noexcept {
    const std::uint32_t exponent = a.bytes[0];
    if (exponent > 160U) [[unlikely]] {
        return Int32Result{0, kErrorInvalidOperation};
    }
    if (exponent <= 128U) {
        return Int32Result{0, 0};
    }
    const detail::Unpacked x = detail::unpack(a);
    // 2^32 > magnitude >= 1.
    const auto magnitude = static_cast<std::uint32_t>(x.significand >> (168U - exponent));
    const std::uint32_t limit = 0x7FFFFFFFU + x.sign;
    if (magnitude > limit) [[unlikely]] {
        return Int32Result{0, kErrorInvalidOperation};
    }
    const std::uint32_t raw = x.sign != 0 ? 0U - magnitude : magnitude;
    // raw is within the 32-bit range by the test above; this is its two's-complement value.
    return Int32Result{static_cast<std::int32_t>(raw), 0};
}

inline constexpr Real6Result sqrt(Real6 a) noexcept {
    const std::uint32_t exponent = a.bytes[0];
    if (exponent == 0) {
        return detail::success(a);
    }
    if ((a.bytes[5] & 0x80U) != 0) [[unlikely]] {
        return detail::failure(kErrorInvalidOperation);
    }
    Real6 estimate = a;
    estimate.bytes[0] = static_cast<std::uint8_t>(exponent / 2U + 64U);
    const std::uint32_t stopExponent = exponent / 2U + 44U;
    // None of the inner operations can fail for a positive operand.
    while (true) {
        const Real6 quotient = divide(a, estimate).value;
        const Real6 next = detail::halved(add(quotient, estimate).value);
        const Real6 step = subtract(next, estimate).value;
        estimate = next;
        if (step.bytes[0] < stopExponent) {
            return detail::success(estimate);
        }
    }
}

}  // namespace trigroups::real6
