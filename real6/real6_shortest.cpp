#include "real6/real6_shortest.h"

#include <cstdint>

namespace trigroups::real6 {
namespace shortest {
namespace {

constexpr UInt128 powerOf(std::uint64_t base, std::uint32_t exponent) {
    UInt128 power = 1;
    for (std::uint32_t i = 0; i < exponent; ++i) {
        power *= base;
    }
    return power;
}

// Whether 10^k <= threes * 2^twos, exactly; threes is 1 or 3. Within the table's range every
// side stays below 2^128: 5^52 * 3 < 2^123 and the powers of two left on one side are below
// 2^120.
constexpr bool powerOfTenAtMost(std::int32_t k, std::uint64_t threes, std::int32_t twos) {
    // 2^k * 5^k <= threes * 2^twos, with the twos gathered on one side.
    const std::int32_t twosRight = twos - k;
    const UInt128 fives = powerOf(5, static_cast<std::uint32_t>(k < 0 ? -k : k));
    UInt128 left = k >= 0 ? fives : 1;
    UInt128 right = k >= 0 ? UInt128{threes} : threes * fives;
    if (twosRight >= 0) {
        right <<= static_cast<std::uint32_t>(twosRight);
    } else {
        left <<= static_cast<std::uint32_t>(-twosRight);
    }
    return left <= right;
}

// ceil(2^power / divisor), by long division in 64-bit digits; the quotient must fit 128 bits.
constexpr UInt128 ceilPowerOfTwoOver(std::uint32_t power, std::uint64_t divisor) {
    UInt128 quotient = 0;
    UInt128 remainder = 0;
    for (std::uint32_t limb = power / 64U + 1U; limb-- > 0;) {
        const std::uint64_t digit = limb == power / 64U ? std::uint64_t{1} << (power % 64U) : 0U;
        const UInt128 current = (remainder << 64U) | digit;
        quotient = (quotient << 64U) | static_cast<std::uint64_t>(current / divisor);
        remainder = current % divisor;
    }
    return remainder != 0 ? quotient + 1U : quotient;
}

// The interval's width is 2^q, or 3 * 2^(q - 2) for the lowest significand.
constexpr DecimalScale scaleFor(std::uint32_t exponentByte, bool lowestSignificand) {
    const std::int32_t q = static_cast<std::int32_t>(exponentByte) -
                           static_cast<std::int32_t>(kIntegerSignificandExponent);
    const std::uint64_t threes = lowestSignificand ? 3U : 1U;
    const std::int32_t twos = lowestSignificand ? q - 2 : q;
    // A first guess of floor(q * log10(2)), then exact steps to floor(log10(width)).
    std::int32_t k = (q * 78913) >> 18;
    while (!powerOfTenAtMost(k, threes, twos)) {
        --k;
    }
    while (powerOfTenAtMost(k + 1, threes, twos)) {
        ++k;
    }
    // 2^(126 + q - 2) / 10^k = 2^(124 + q - k) / 5^k; for k <= 0 the power of two is
    // positive (at least 2^8 at exponent byte 1) and the quotient whole.
    const std::int32_t twosOverFives = static_cast<std::int32_t>(kScaledFractionBits) - 2 + q - k;
    if (k <= 0) {
        return DecimalScale{powerOf(5, static_cast<std::uint32_t>(-k))
                                << static_cast<std::uint32_t>(twosOverFives),
                            k, false};
    }
    const auto fives = static_cast<std::uint64_t>(powerOf(5, static_cast<std::uint32_t>(k)));
    return DecimalScale{ceilPowerOfTwoOver(static_cast<std::uint32_t>(twosOverFives), fives), k,
                        true};
}

constexpr DecimalScales scalesFor(bool lowestSignificand) {
    DecimalScales scales{};
    for (std::uint32_t exponentByte = 1; exponentByte < scales.size(); ++exponentByte) {
        scales[exponentByte] = scaleFor(exponentByte, lowestSignificand);
    }
    return scales;
}

}  // namespace

constexpr DecimalScales kInteriorScales = scalesFor(false);
constexpr DecimalScales kLowestSignificandScales = scalesFor(true);

}  // namespace shortest

namespace {

using shortest::DecimalScale;

// n * 2^(q - 2) / 10^k as a whole part and a fraction in units of 2^-126.
struct Scaled {
    std::uint64_t whole;
    UInt128 fraction;
};

constexpr std::uint32_t kFractionShift = shortest::kScaledFractionBits - 64U;
constexpr UInt128 kHalf = UInt128{1} << (shortest::kScaledFractionBits - 1U);

// n is below 2^43, so the product has at most 171 bits, and its whole part at most 47.
//
// Why the rounded-up multipliers give exact answers: with k > 0 the multiplier exceeds the
// exact ratio by less than 1, so the product exceeds n * 2^(q - 2) / 10^k = T by less than
// 2^43 / 2^126 = 2^-83. T is n * 2^(q - 2 - k) / 5^k with q - 2 - k >= 0 (k >= 1 needs a
// width of 10, so q >= 4, and k <= q * log10(2)), a multiple of 5^-k, and k <= 26 at the top
// exponent byte: T's fraction is 0 or at least 5^-26 > 2^-61, and never within 2^-62 of 1/2
// (5^k is odd). So the whole part is T's, T is whole exactly when the computed fraction is
// below 2^-62, and comparing the fraction with 1/2 decides as T's would.
Scaled scaled(std::uint64_t n, const DecimalScale& scale) noexcept {
    const Product192 product = multiply64By128(n, scale.multiplier);
    const UInt128 fractionHigh = product.upper & ((UInt128{1} << kFractionShift) - 1U);
    return Scaled{static_cast<std::uint64_t>(product.upper >> kFractionShift),
                  (fractionHigh << 64U) | product.lowest};
}

bool isWhole(const Scaled& x, const DecimalScale& scale) noexcept {
    return scale.roundedUp ? (x.fraction >> 64U) == 0 : x.fraction == 0;
}

}  // namespace

ShortestDecimal shortestDecimal(Real6 value) noexcept {
    const Bits bits = loadBits(value);
    const std::uint32_t exponentByte = exponentOf(bits);
    if (exponentByte == 0) {
        return ShortestDecimal{0, 0};
    }
    const std::uint64_t significand = significandOf(bits);
    const bool lowest = significand == kHiddenBit;
    const DecimalScale& scale = lowest ? shortest::kLowestSignificandScales[exponentByte]
                                       : shortest::kInteriorScales[exponentByte];
    const std::uint64_t middle = 4U * significand;
    const Scaled low = scaled(middle - (lowest ? 1U : 2U), scale);
    const Scaled mid = scaled(middle, scale);
    const Scaled high = scaled(middle + 2U, scale);
    // The whole numbers in the interval: its lower end is included, its upper end is not.
    const std::uint64_t least = low.whole + (isWhole(low, scale) ? 0U : 1U);
    const std::uint64_t most = high.whole - (isWhole(high, scale) ? 1U : 0U);

    std::uint64_t digits = 0;
    std::int32_t exponent = scale.decimalExponent;
    // A multiple of ten in the interval is the only one, and has fewer digits than any other
    // number there.
    if (const std::uint64_t tens = most / 10U; tens * 10U >= least) {
        digits = tens;
        ++exponent;
    } else {
        // Otherwise the nearest of the two whole numbers around the value that lies in the
        // interval; the value lies in it, so one of them does.
        const bool upIsNearer =
            mid.fraction > kHalf || (mid.fraction == kHalf && (mid.whole & 1U) != 0);
        digits = upIsNearer ? mid.whole + 1U : mid.whole;
        if (digits > most) {
            digits = mid.whole;
        } else if (digits < least) {
            digits = mid.whole + 1U;
        }
    }
    // digits is at least 2^39 / 10 here, so this ends.
    while (digits % 10U == 0) {
        digits /= 10U;
        ++exponent;
    }
    return ShortestDecimal{digits, exponent};
}

}  // namespace trigroups::real6
