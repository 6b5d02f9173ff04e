// Division of two integer-valued reals without a hardware division: the same six bytes as
// real6::divide(fromInt32(x), fromInt32(j)), from a per-divisor reciprocal and two multiplies.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "real6/real6.h"

namespace trigroups::real6 {

// The largest divisor with a reciprocal: one above the integer square root of 2^31 - 1, so it
// covers every trial divisor of a positive 32-bit integer.
inline constexpr std::int32_t kLargestReciprocalDivisor = 46341;

// ceil(2^64 / j). With it, the high half of n * reciprocal is floor(n / j) exactly whenever
// n * j < 2^64: the excess n * (reciprocal - 2^64 / j) / 2^64 stays below 1 / j.
constexpr std::uint64_t reciprocalOf(std::uint32_t divisor) noexcept {
    return UINT64_MAX / divisor + 1U;
}

class ReciprocalTable {
  public:
    // Fills every entry; the table is the same for every run, so it is built once per run.
    void build() noexcept {
        for (std::uint32_t divisor = 2; divisor < entries_.size(); ++divisor) {
            entries_[divisor] = reciprocalOf(divisor);
        }
    }

    std::uint64_t of(std::int32_t divisor) const noexcept {
        return entries_[static_cast<std::uint32_t>(divisor)];
    }

  private:
    std::array<std::uint64_t, kLargestReciprocalDivisor + 1> entries_{};
};

namespace detail {

__extension__ typedef unsigned __int128 UInt128;

constexpr std::uint64_t highHalfOfProduct(std::uint64_t a, std::uint64_t b) noexcept {
    return static_cast<std::uint64_t>((static_cast<UInt128>(a) * b) >> 64U);
}

// floor(x * 2^bits / j) for x < 2^31, j <= kLargestReciprocalDivisor and bits <= 41, in two
// steps that keep each multiplied value below 2^64 / j: at most 17 bits are taken with x,
// the rest with the remainder (below j, so below 2^16).
constexpr std::uint64_t scaledQuotient(std::uint32_t x, std::uint32_t j, std::uint64_t reciprocal,
                                       std::uint32_t bits) noexcept {
    constexpr std::uint32_t kFirstStepBits = 17;
    const std::uint32_t firstBits = bits < kFirstStepBits ? bits : kFirstStepBits;
    const std::uint32_t secondBits = bits - firstBits;
    const std::uint64_t firstDividend = static_cast<std::uint64_t>(x) << firstBits;
    const std::uint64_t firstQuotient = highHalfOfProduct(firstDividend, reciprocal);
    const std::uint64_t remainder = firstDividend - firstQuotient * j;
    const std::uint64_t secondQuotient = highHalfOfProduct(remainder << secondBits, reciprocal);
    return (firstQuotient << secondBits) + secondQuotient;
}

}  // namespace detail

// divide(fromInt32(x), fromInt32(j)) for 2 <= j <= kLargestReciprocalDivisor and
// j <= x <= 2^31 - 1, given reciprocal = reciprocalOf(j).
constexpr Real6 divideInt32(std::int32_t x, std::int32_t j, std::uint64_t reciprocal) noexcept {
    const auto dividend = static_cast<std::uint32_t>(x);
    const auto divisor = static_cast<std::uint32_t>(j);
    const auto dividendTop = static_cast<std::uint32_t>(std::bit_width(dividend)) - 1U;
    const auto divisorTop = static_cast<std::uint32_t>(std::bit_width(divisor)) - 1U;
    // The significands are x and j shifted up to 40 bits; the smaller dividend significand
    // costs the quotient one exponent step and gives it one more fraction bit.
    const std::uint64_t dividendSignificand = static_cast<std::uint64_t>(dividend)
                                              << (39U - dividendTop);
    const std::uint64_t divisorSignificand = static_cast<std::uint64_t>(divisor)
                                             << (39U - divisorTop);
    const std::uint32_t lowerSignificand = dividendSignificand < divisorSignificand ? 1U : 0U;
    std::uint32_t exponent = 129U + dividendTop - divisorTop - lowerSignificand;
    const std::uint32_t fractionBits = 39U - dividendTop + divisorTop + lowerSignificand;

    // One bit more than the significand decides the rounding; an exact half cannot occur.
    const std::uint64_t doubled =
        detail::scaledQuotient(dividend, divisor, reciprocal, fractionBits + 1U);
    std::uint64_t significand = (doubled + 1U) >> 1U;
    if (significand == (std::uint64_t{1} << 40U)) {
        significand >>= 1U;
        ++exponent;
    }

    Real6 result;
    result.bytes[0] = static_cast<std::uint8_t>(exponent);
    for (std::size_t i = 1; i < 6; ++i) {
        result.bytes[i] = static_cast<std::uint8_t>(significand >> (8U * (i - 1U)));
    }
    result.bytes[5] &= 0x7FU;  // the hidden bit's place holds the sign, which is clear
    return result;
}

}  // namespace trigroups::real6
