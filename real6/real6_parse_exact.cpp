// parse's exact path: the number's value as a ratio of two big integers, divided to 41 or 42
// bits, which roundAndPack rounds. It takes the decimals that the fast path leaves, and holds
// the fast path to account in the tests.
#include <bit>
#include <cstdint>
#include <optional>

#include "real6/real6_big_unsigned.h"
#include "real6/real6_layout.h"
#include "real6/real6_parse.h"
#include "real6/real6_text_digits.h"
#include "trigroups/real6/text.h"

namespace trigroups::real6::detail {
namespace {

BigUnsigned significandOf(const NumberText& number) noexcept {
    BigUnsigned significand;
    for (const char c : number.digits) {
        const std::optional<std::uint32_t> digit =
            number.hexadecimal ? digits::hexValue(c) : digits::decimalValue(c);
        if (digit) {
            significand.multiplyAdd(number.hexadecimal ? 16U : 10U, *digit);
        }
    }
    return significand;
}

// numerator / denominator (both positive) rounded to 40 significant bits, a half away from
// zero. The quotient q = floor(numerator * 2^shift / denominator) lies in [2^40, 2^42): its one
// or two bits below the 40 decide the rounding exactly, since rounding half up looks only at
// whether the part dropped reaches one half.
BitsResult nearestOfRatio(bool negative, BigUnsigned numerator, BigUnsigned denominator) noexcept {
    constexpr std::uint32_t kMostQuotientBits = kSignificandBits + 2U;
    const std::int32_t shift = static_cast<std::int32_t>(kMostQuotientBits - 1U) -
                               (static_cast<std::int32_t>(numerator.bitLength()) -
                                static_cast<std::int32_t>(denominator.bitLength()));
    if (shift >= 0) {
        numerator.shiftLeft(static_cast<std::uint32_t>(shift));
    } else {
        denominator.shiftLeft(static_cast<std::uint32_t>(-shift));
    }
    denominator.shiftLeft(kMostQuotientBits);
    std::uint64_t quotient = 0;
    for (std::uint32_t bit = 0; bit < kMostQuotientBits; ++bit) {
        denominator.shiftRightOne();
        quotient <<= 1U;
        if (compare(numerator, denominator) >= 0) {
            numerator.subtract(denominator);
            quotient |= 1U;
        }
    }
    const auto roundingBits =
        static_cast<std::uint32_t>(std::bit_width(quotient)) - kSignificandBits;
    // value = quotient * 2^-shift = significand * 2^(roundingBits - shift).
    const std::int32_t exponent = static_cast<std::int32_t>(roundingBits) - shift +
                                  static_cast<std::int32_t>(kIntegerSignificandExponent);
    return roundAndPack(exponent, negative ? 1U : 0U, quotient, roundingBits);
}

constexpr BitsResult kZero = success(0);
constexpr BitsResult kOverflow = failure(kErrorRealOverflow);

// The value lies in [2^(top - 1), 2^top); a Real6 lies below 2^127, and a value below 2^-129
// rounds to zero. Within those bounds the divisor is below 2^(4 * kMostParsedDigits + 130).
BitsResult nearestOfHexfloat(const NumberText& number) noexcept {
    constexpr auto kBias = static_cast<std::int64_t>(kExponentBias);
    BigUnsigned numerator = significandOf(number);
    const std::int64_t top = static_cast<std::int64_t>(numerator.bitLength()) + number.power;
    if (top - 1 >= kExponentLimit - kBias) {
        return kOverflow;
    }
    if (top <= -kBias) {
        return kZero;
    }
    BigUnsigned denominator(1);
    if (number.power >= 0) {
        numerator.shiftLeft(static_cast<std::uint32_t>(number.power));
    } else {
        denominator.shiftLeft(static_cast<std::uint32_t>(-number.power));
    }
    return nearestOfRatio(number.negative, numerator, denominator);
}

// Within the bounds that decimalBeyondRange tells, power is below 39 and the divisor at most
// 10^(kMostParsedDigits + 40).
BitsResult nearestOfDecimal(const NumberText& number) noexcept {
    if (const std::optional<BitsResult> beyond = decimalBeyondRange(number)) {
        return *beyond;
    }
    BigUnsigned numerator = significandOf(number);
    BigUnsigned denominator(1);
    if (number.power >= 0) {
        for (std::int64_t i = 0; i < number.power; ++i) {
            numerator.multiplyAdd(10U, 0);
        }
    } else {
        denominator = powerOfTen(static_cast<std::uint32_t>(-number.power));
    }
    return nearestOfRatio(number.negative, numerator, denominator);
}

}  // namespace

BitsResult nearestExactly(const NumberText& number) noexcept {
    return number.hexadecimal ? nearestOfHexfloat(number) : nearestOfDecimal(number);
}

}  // namespace trigroups::real6::detail
