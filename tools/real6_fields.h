// The stored fields of a Real6, for the calculator's conversions: taken apart and put together
// through the arithmetic's own layout, so that the tool cannot read the bytes another way.
#pragma once

#include <cstdint>

#include "real6/real6.h"
#include "real6/real6_layout.h"

namespace trigroups::calc {

using UInt128 = real6::UInt128;

inline constexpr std::uint32_t kFractionBits = real6::kFractionBits;
inline constexpr std::uint64_t kHiddenBit = real6::kHiddenBit;
inline constexpr std::uint64_t kSignificandLimit = real6::kSignificandLimit;
inline constexpr std::int32_t kExponentLimit = real6::kExponentLimit;
// Exponent byte e stands for 2^(e - kExponentBias).
inline constexpr auto kExponentBias = static_cast<std::int32_t>(real6::kExponentBias);
// value = significand * 2^(exponent byte - kIntegerExponentOffset).
inline constexpr auto kIntegerExponentOffset =
    static_cast<std::int32_t>(real6::kIntegerSignificandExponent);

struct Real6Fields {
    bool negative;
    std::uint32_t exponentByte;  // 0 is the value zero, whatever the other fields hold
    std::uint64_t fraction;      // the 39 stored bits
    std::uint64_t significand;   // the fraction below the hidden bit
};

inline Real6Fields fieldsOf(Real6 value) {
    const real6::Bits bits = real6::loadBits(value);
    return Real6Fields{real6::signOf(bits) != 0, real6::exponentOf(bits), real6::fractionOf(bits),
                       real6::significandOf(bits)};
}

// exponentByte must be 1..255; bits of significand above the fraction are dropped.
inline Real6 real6Of(bool negative, std::uint32_t exponentByte, std::uint64_t significand) {
    return real6::storeBits(real6::pack(exponentByte, negative ? 1U : 0U, significand));
}

}  // namespace trigroups::calc
