// The six-byte layout of Real6 and the one rounding step, for the code that works on its
// fields: the arithmetic, the decimal output, the texts and the conversions, and real6-calc's
// decode and dump. The fields are read and written here only: load, store, the field
// accessors and pack; every rounding operation ends in roundAndPack. Not installed: the
// library's users see the bytes and the operations only.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "trigroups/real6/types.h"

namespace trigroups::real6 {

// Exact products and the dividends of a quotient, up to 80 bits.
__extension__ typedef unsigned __int128 UInt128;

// x * y in 192 bits: the top 128 and the lowest 64.
struct Product192 {
    UInt128 upper;
    std::uint64_t lowest;
};

constexpr Product192 multiply64By128(std::uint64_t x, UInt128 y) noexcept {
    const UInt128 low = UInt128{x} * static_cast<std::uint64_t>(y);
    const UInt128 high = UInt128{x} * static_cast<std::uint64_t>(y >> 64U);
    return Product192{high + (low >> 64U), static_cast<std::uint64_t>(low)};
}

// Inside a computation the six bytes are one integer, byte 0 in the low bits: bits 0-7 the
// exponent, 8-46 the fraction, 47 the sign. Compilers keep such an integer in a register,
// where a six-byte array tends to go through memory.
using Bits = std::uint64_t;

// The layout: exponent byte, then fraction, then sign.
inline constexpr std::uint32_t kExponentFieldBits = 8;
inline constexpr std::uint32_t kFractionBits = 39;
inline constexpr std::uint32_t kSignificandBits = kFractionBits + 1U;
inline constexpr std::uint32_t kFractionShift = kExponentFieldBits;
inline constexpr std::uint32_t kSignShift = kFractionShift + kFractionBits;
// Exponent byte e stands for 2^(e - kExponentBias); 0 is the value zero.
inline constexpr std::uint32_t kExponentBias = 129;
inline constexpr std::int32_t kExponentLimit = std::int32_t{1} << kExponentFieldBits;
// The exponent byte at which the significand, read as an integer, is the value itself.
inline constexpr std::uint32_t kIntegerSignificandExponent = kExponentBias + kFractionBits;

inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
inline constexpr std::uint64_t kFractionMask = kHiddenBit - 1U;
inline constexpr std::uint64_t kSignificandLimit = std::uint64_t{1} << kSignificandBits;
inline constexpr Bits kExponentMask = (Bits{1} << kExponentFieldBits) - 1U;
inline constexpr Bits kSignBit = Bits{1} << kSignShift;

// The exponent byte of 2^power.
constexpr std::uint32_t exponentOfPowerOfTwo(std::uint32_t power) noexcept {
    return kExponentBias + power;
}

// The six bytes loaded as the integer form, and stored back.
constexpr Bits loadBits(Real6 x) noexcept {
    if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
        Bits bits = 0;
        for (std::uint32_t i = 0; i < 6U; ++i) {
            bits |= static_cast<Bits>(x.bytes[i]) << (8U * i);
        }
        return bits;
    }
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, x.bytes.data(), sizeof low);
    std::memcpy(&high, x.bytes.data() + sizeof low, sizeof high);
    return static_cast<Bits>(low) | (static_cast<Bits>(high) << 32U);
}

constexpr Real6 storeBits(Bits bits) noexcept {
    Real6 x;
    if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
        for (std::uint32_t i = 0; i < 6U; ++i) {
            x.bytes[i] = static_cast<std::uint8_t>(bits >> (8U * i));
        }
        return x;
    }
    const auto low = static_cast<std::uint32_t>(bits);
    const auto high = static_cast<std::uint16_t>(bits >> 32U);
    std::memcpy(x.bytes.data(), &low, sizeof low);
    std::memcpy(x.bytes.data() + sizeof low, &high, sizeof high);
    return x;
}

// Unpacking: each field of the integer form.
constexpr std::uint32_t exponentOf(Bits x) noexcept {
    return static_cast<std::uint32_t>(x & kExponentMask);
}

constexpr std::uint32_t signOf(Bits x) noexcept {
    return static_cast<std::uint32_t>(x >> kSignShift);
}

constexpr std::uint64_t fractionOf(Bits x) noexcept {
    return (x >> kFractionShift) & kFractionMask;
}

// The 40-bit significand, hidden bit included.
constexpr std::uint64_t significandOf(Bits x) noexcept {
    return fractionOf(x) | kHiddenBit;
}

// Packing the fields into the integer form. exponent must be 1..255; only the low 39 bits of
// significand are stored.
constexpr Bits pack(std::uint32_t exponent, std::uint32_t sign,
                    std::uint64_t significand) noexcept {
    return static_cast<Bits>(exponent) | ((significand & kFractionMask) << kFractionShift) |
           (static_cast<Bits>(sign) << kSignShift);
}

// A result in the integer form, with the run-time error it raised (0: none).
struct [[nodiscard]] BitsResult {
    Bits bits;
    std::uint16_t error;
};

constexpr BitsResult success(Bits bits) noexcept {
    return BitsResult{bits, 0};
}

constexpr BitsResult failure(std::uint16_t error) noexcept {
    return BitsResult{0, error};
}

constexpr Real6Result toResult(BitsResult r) noexcept {
    return Real6Result{storeBits(r.bits), r.error};
}

// The last step of every rounding operation. unrounded is a significand of 40 bits followed by
// roundingBits (1 or more) bits below its last place; it is rounded to nearest, an exact half
// going up, and packed. A significand that rounds up to 2^40 moves to the next exponent; an
// exponent of 0 or less is zero, one of 256 or more overflows.
template <typename Unsigned>
[[nodiscard, gnu::always_inline]] constexpr BitsResult roundAndPack(
    std::int32_t exponent, std::uint32_t sign, Unsigned unrounded,
    std::uint32_t roundingBits) noexcept {
    const Unsigned half = Unsigned{1} << (roundingBits - 1U);
    auto significand = static_cast<std::uint64_t>((unrounded + half) >> roundingBits);
    // Left unmarked: as [[unlikely]] it costs the general divide a register and time.
    if (significand == kSignificandLimit) {
        significand = kHiddenBit;
        ++exponent;
    }
    if (exponent <= 0) {
        return success(0);
    }
    if (exponent >= kExponentLimit) [[unlikely]] {
        return failure(kErrorRealOverflow);
    }
    return success(pack(static_cast<std::uint32_t>(exponent), sign, significand));
}

}  // namespace trigroups::real6
