// parse: the Real6 nearest to a decimal or a hexfloat, exactly. The text's value is a ratio of
// two integers, divided to 41 or 42 bits, which roundAndPack rounds; nothing is allocated.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "real6/real6_big_unsigned.h"
#include "real6/real6_layout.h"
#include "real6/real6_text_digits.h"
#include "trigroups/real6/text.h"

namespace trigroups::real6 {
namespace {

using detail::BigUnsigned;

// A number's text taken apart: value = significand * 10^power for a decimal, * 2^power for a
// hexfloat, where significand is the digits of `digits` without the point, in the text's base.
struct NumberText {
    bool negative = false;
    bool hexadecimal = false;
    std::string_view digits;  // as written, the point included
    // The digits from the first that is not 0 on: the value lies in [b^(n-1), b^n) * b^power.
    std::size_t significantDigits = 0;
    std::int64_t power = 0;
};

std::optional<std::uint32_t> digitValue(char c, bool hexadecimal) noexcept {
    return hexadecimal ? digits::hexValue(c) : digits::decimalValue(c);
}

// Reads text[at...] while it is a sign, and gives whether it was a minus.
bool takeSign(std::string_view text, std::size_t& at) noexcept {
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        return text[at++] == '-';
    }
    return false;
}

// The digits before the point, after it, or both ("5", ".5", "5." and "5.5"): false when there
// are none, or more than parse takes.
bool takeDigits(std::string_view text, std::size_t& at, NumberText& number) noexcept {
    const std::size_t start = at;
    std::size_t digitCount = 0;
    bool afterPoint = false;
    // A hexadecimal digit after the point is worth 2^-4, a decimal one 10^-1.
    const std::int64_t powerPerDigit = number.hexadecimal ? 4 : 1;
    for (; at < text.size(); ++at) {
        if (text[at] == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        const std::optional<std::uint32_t> digit = digitValue(text[at], number.hexadecimal);
        if (!digit) {
            break;
        }
        ++digitCount;
        if (*digit != 0 || number.significantDigits != 0) {
            ++number.significantDigits;
        }
        if (afterPoint) {
            number.power -= powerPerDigit;
        }
    }
    number.digits = text.substr(start, at - start);
    return digitCount != 0 && digitCount <= kMostParsedDigits;
}

// [sign] digits, added to the power; false when there are no digits.
bool takeExponent(std::string_view text, std::size_t& at, NumberText& number) noexcept {
    const bool negative = takeSign(text, at);
    const std::size_t start = at;
    // Far past either end of the range the exact exponent no longer matters.
    constexpr std::int64_t kExponentCeiling = 1'000'000;
    std::int64_t exponent = 0;
    for (; at < text.size(); ++at) {
        const std::optional<std::uint32_t> digit = digits::decimalValue(text[at]);
        if (!digit) {
            break;
        }
        exponent = exponent * 10 + *digit;
        if (exponent > kExponentCeiling) {
            exponent = kExponentCeiling;
        }
    }
    number.power += negative ? -exponent : exponent;
    return at > start;
}

std::optional<NumberText> takeNumber(std::string_view text) noexcept {
    NumberText number;
    std::size_t at = 0;
    number.negative = takeSign(text, at);
    if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") {
        number.hexadecimal = true;
        at += 2;
    }
    if (!takeDigits(text, at, number)) {
        return std::nullopt;
    }
    // As in C, a hexfloat always has its binary exponent.
    const std::string_view exponentMarks = number.hexadecimal ? "pP" : "eE";
    const bool hasExponent =
        at < text.size() && exponentMarks.find(text[at]) != std::string_view::npos;
    if (hasExponent) {
        ++at;
        if (!takeExponent(text, at, number)) {
            return std::nullopt;
        }
    } else if (number.hexadecimal) {
        return std::nullopt;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    return number;
}

BigUnsigned significandOf(const NumberText& number) noexcept {
    BigUnsigned significand;
    for (const char c : number.digits) {
        if (const std::optional<std::uint32_t> digit = digitValue(c, number.hexadecimal)) {
            significand.multiplyAdd(number.hexadecimal ? 16U : 10U, *digit);
        }
    }
    return significand;
}

// numerator / denominator (both positive) rounded to 40 significant bits, a half away from
// zero. The quotient q = floor(numerator * 2^shift / denominator) lies in [2^40, 2^42): its one
// or two bits below the 40 decide the rounding exactly, since rounding half up looks only at
// whether the part dropped reaches one half.
Real6Result nearestOfRatio(bool negative, BigUnsigned numerator, BigUnsigned denominator) noexcept {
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
    return toResult(roundAndPack(exponent, negative ? 1U : 0U, quotient, roundingBits));
}

constexpr Real6Result kZero{Real6{}, 0};
constexpr Real6Result kOverflow{Real6{}, kErrorRealOverflow};

// The value lies in [2^(top - 1), 2^top); a Real6 lies below 2^127, and a value below 2^-129
// rounds to zero. Within those bounds the divisor is below 2^(4 * kMostParsedDigits + 130).
Real6Result nearestOfHexfloat(const NumberText& number) noexcept {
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

// The value lies in [10^(top - 1), 10^top); a Real6 lies below 2^127 (about 1.7e38), and a
// value below 2^-129 (about 1.5e-39) rounds to zero. Within the bounds of those powers of ten
// power is below 39, and the divisor at most 10^(kMostParsedDigits + 40).
Real6Result nearestOfDecimal(const NumberText& number) noexcept {
    constexpr std::int64_t kOverflowingPowerOfTen = 39;
    constexpr std::int64_t kVanishingPowerOfTen = -40;
    const std::int64_t top = static_cast<std::int64_t>(number.significantDigits) + number.power;
    if (top - 1 >= kOverflowingPowerOfTen) {
        return kOverflow;
    }
    if (top <= kVanishingPowerOfTen) {
        return kZero;
    }
    BigUnsigned numerator = significandOf(number);
    BigUnsigned denominator(1);
    if (number.power >= 0) {
        for (std::int64_t i = 0; i < number.power; ++i) {
            numerator.multiplyAdd(10U, 0);
        }
    } else {
        denominator = detail::powerOfTen(static_cast<std::uint32_t>(-number.power));
    }
    return nearestOfRatio(number.negative, numerator, denominator);
}

}  // namespace

std::optional<Real6Result> parse(std::string_view text) noexcept {
    const std::optional<NumberText> number = takeNumber(text);
    if (!number) {
        return std::nullopt;
    }
    if (number->significantDigits == 0) {
        return kZero;
    }
    return number->hexadecimal ? nearestOfHexfloat(*number) : nearestOfDecimal(*number);
}

}  // namespace trigroups::real6
