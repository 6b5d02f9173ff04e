// Forms of the Real6 operations for loops over integer operands: on the six bytes loaded as one
// integer, so that values stay in registers, and a division of two integer-valued reals
// without a hardware division. Each gives the same result as the general operation.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "real6/real6.h"

namespace trigroups::real6 {

// The six bytes as one integer, byte 0 in the low bits.
using detail::Bits;
using detail::compareBits;
using detail::fromInt32Bits;
using detail::loadBits;
using detail::storeBits;
using detail::truncBits;

// compare(a, b) == equal: zeros are equal whatever their other bits hold, and any other two
// values exactly when all six bytes are.
constexpr bool equalBits(Bits a, Bits b) noexcept {
    return a == b || ((a & detail::kExponentMask) == 0 && (b & detail::kExponentMask) == 0);
}

// compare(q, fromInt32(trunc(q))) == equal for a positive q below 2^31: whether q is whole,
// that is whether the significand bits worth less than 1 are all 0.
constexpr bool isWholeBits(Bits q) noexcept {
    const std::uint32_t fractionBits = detail::kIntegerSignificandExponent - detail::exponentOf(q);
    return (detail::significandOf(q) & ((std::uint64_t{1} << fractionBits) - 1U)) == 0;
}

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
    // Fills every entry: at run time, as compiled in it would add 362 KB to the executable.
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

// Where the quotient x / j puts its binary point: its exponent byte before rounding and the
// number of fraction bits in its 40-bit significand. Both stay the same for every divisor from
// j up to lastDivisor, so a loop over divisors finds them once per run of divisors.
struct QuotientLayout {
    std::uint32_t exponent;
    std::uint32_t fractionBits;
    std::int32_t lastDivisor;
};

// For 2 <= j <= x <= 2^31 - 1.
constexpr QuotientLayout quotientLayout(std::int32_t x, std::int32_t j) noexcept {
    const auto dividend = static_cast<std::uint32_t>(x);
    const auto divisor = static_cast<std::uint32_t>(j);
    const auto dividendTop = static_cast<std::uint32_t>(std::bit_width(dividend)) - 1U;
    const auto divisorTop = static_cast<std::uint32_t>(std::bit_width(divisor)) - 1U;
    // The significands are x and j shifted up to 40 bits. Within one power of two of j the
    // divisor's significand is the larger exactly when j exceeds x >> (dividendTop -
    // divisorTop); a larger one costs the quotient one exponent step and gives it one more
    // fraction bit.
    const std::uint32_t threshold = dividend >> (dividendTop - divisorTop);
    const std::uint32_t lastOfPower = (2U << divisorTop) - 1U;
    const std::uint32_t smallerDividend = divisor > threshold ? 1U : 0U;
    // threshold has divisorTop as its top bit, so it never passes lastOfPower.
    const std::uint32_t lastDivisor = smallerDividend != 0 ? lastOfPower : threshold;
    return QuotientLayout{detail::exponentOfPowerOfTwo(dividendTop - divisorTop) - smallerDividend,
                          detail::kFractionBits - dividendTop + divisorTop + smallerDividend,
                          static_cast<std::int32_t>(lastDivisor)};
}

namespace detail {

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

// divide(fromInt32(x), fromInt32(j)), loaded as one integer, for 2 <= j <=
// kLargestReciprocalDivisor and j <= x <= 2^31 - 1, given reciprocal = reciprocalOf(j) and
// the layout of x / j.
constexpr Bits divideInt32Bits(std::int32_t x, std::int32_t j, std::uint64_t reciprocal,
                               QuotientLayout layout) noexcept {
    const std::uint64_t unrounded =
        detail::scaledQuotient(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(j),
                               reciprocal, layout.fractionBits + detail::kQuotientRoundingBits);
    // For j <= x the quotient lies in 1 to 2^30, so the rounding below never gives zero or an
    // overflow; saying so lets the compiler drop those tests.
    if (layout.exponent < detail::exponentOfPowerOfTwo(0) ||
        layout.exponent > detail::exponentOfPowerOfTwo(30)) {
        __builtin_unreachable();
    }
    return detail::roundAndPack(static_cast<std::int32_t>(layout.exponent), 0U, unrounded,
                                detail::kQuotientRoundingBits)
        .bits;
}

constexpr Bits divideInt32Bits(std::int32_t x, std::int32_t j, std::uint64_t reciprocal) noexcept {
    return divideInt32Bits(x, j, reciprocal, quotientLayout(x, j));
}

constexpr Real6 divideInt32(std::int32_t x, std::int32_t j, std::uint64_t reciprocal) noexcept {
    return storeBits(divideInt32Bits(x, j, reciprocal));
}

}  // namespace trigroups::real6
