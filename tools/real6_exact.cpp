/*
 * Converts between six-byte reals and text using integers alone. Reading runs in stages:
 * parseNumberText reduces a decimal or hexfloat to a sign, digits and a power, nearestReal6 turns
 * these into a ratio of two big integers, and nearestOfRatio divides and rounds to a 40-bit
 * significand before packing it. Magnitudes far outside the range are settled before the power is
 * expanded, which keeps the big integers small. Writing goes the other way in decodeText, which
 * prints the stored fields and takes the exact digits from exactText.
 */
#include "tools/real6_exact.h"

#include <cstddef>
#include <cstdint>

#include "real6/real6_layout.h"
#include "tools/big_unsigned.h"
#include "tools/real6_formats.h"

namespace trigroups::calc {
namespace {

// The layout is the arithmetic's own: value = significand * 2^(exponent byte - this).
constexpr auto kExponentOffset = static_cast<std::int32_t>(real6::kIntegerSignificandExponent);

// Ten digits cover 40 bits, so the top digit of a 39-bit fraction is at most 7. The loop exits
// from its middle because shift is unsigned and would wrap if 4 were taken from 0.
std::string hexFraction(std::uint64_t fraction) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (std::uint32_t shift = 36;; shift -= 4) {
        text += kDigits[(fraction >> shift) & 0xFU];
        if (shift == 0) {
            break;
        }
    }
    return text;
}

// A decimal, value = digits * 10^power, or a hexfloat, value = digits * 2^power.
struct NumberText {
    bool negative = false;
    bool hexadecimal = false;
    std::string digits;  // without leading zeros; empty for zero
    std::int64_t power = 0;
};

// No value marks the end of a digit run. In a hexfloat 'e' is the digit 14, which is why the
// exponent mark there has to be 'p'.
std::optional<std::uint32_t> digitValue(char c, bool hexadecimal) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0');
    }
    if (hexadecimal && c >= 'a' && c <= 'f') {
        return static_cast<std::uint32_t>(c - 'a' + 10);
    }
    if (hexadecimal && c >= 'A' && c <= 'F') {
        return static_cast<std::uint32_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// For example, "0x1.8p+1" gives digits "18" and power -4 + 1 = -3, and 24 * 2^-3 = 3. The whole
// text must be consumed, so blanks or trailing characters refuse it.
std::optional<NumberText> parseNumberText(std::string_view text) {
    NumberText parsed;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        parsed.negative = text[at] == '-';
        ++at;
    }
    if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") {
        parsed.hexadecimal = true;
        at += 2;
    }
    // A hexadecimal digit after the point is worth 2^-4, a decimal one 10^-1.
    const std::int64_t powerPerDigit = parsed.hexadecimal ? 4 : 1;
    std::size_t digitCount = 0;
    const auto takeDigits = [&](bool afterPoint) {
        const std::size_t start = at;
        for (; at < text.size() && digitValue(text[at], parsed.hexadecimal); ++at) {
            // Leading zeros are left out of digits but still move at, so they count towards the
            // power and the digit limit: "0.05" becomes digits "5" with power -2.
            if (parsed.digits.empty() && text[at] == '0') {
                continue;
            }
            parsed.digits += text[at];
        }
        if (afterPoint) {
            parsed.power -= static_cast<std::int64_t>(at - start) * powerPerDigit;
        }
        digitCount += at - start;
        return at > start;
    };
    // Digits before the point, after it, or both: "5", ".5", "5." and "5.5".
    const bool digitsBefore = takeDigits(false);
    bool digitsAfter = false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        digitsAfter = takeDigits(true);
    }
    // A lone "." or "0x" ends here. The limit bounds the big integers built later from the digits;
    // exponent digits are not counted, as the ceiling below handles them.
    if ((!digitsBefore && !digitsAfter) || digitCount > kMostDecimalDigits) {
        return std::nullopt;
    }
    // As in C, a hexfloat always has its binary exponent.
    const std::string_view exponentMarks = parsed.hexadecimal ? "pP" : "eE";
    const bool hasExponent =
        at < text.size() && exponentMarks.find(text[at]) != std::string_view::npos;
    if (parsed.hexadecimal && !hasExponent) {
        return std::nullopt;
    }
    if (hasExponent) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negativeExponent = text[at] == '-';
            ++at;
        }
        // Refuses "1e" and "1e+". A character other than a digit after the mark stops the loop
        // below and is refused by the final length check.
        if (at == text.size()) {
            return std::nullopt;
        }
        // Far past either end of the range the exact exponent no longer matters.
        constexpr std::int64_t kExponentCeiling = 1'000'000;
        std::int64_t exponent = 0;
        for (; at < text.size() && isDecimalDigit(text[at]); ++at) {
            exponent = exponent * 10 + (text[at] - '0');
            // Clamping after each digit keeps the next multiplication by ten far from overflow,
            // however long the exponent is. At most 1000 digits shift the power by at most 4000,
            // too little to bring a clamped exponent back into range.
            if (exponent > kExponentCeiling) {
                exponent = kExponentCeiling;
            }
        }
        parsed.power += negativeExponent ? -exponent : exponent;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    return parsed;
}

// numerator / denominator (both positive) rounded to 40 significant bits, a half away from
// zero.
Real6Result nearestOfRatio(bool negative, BigUnsigned numerator, BigUnsigned denominator) {
    using real6::kSignificandBits;
    using real6::kSignificandLimit;
    // Scale by 2^-power so that the quotient lies in [2^39, 2^41).
    std::int32_t power = static_cast<std::int32_t>(numerator.bitLength()) -
                         static_cast<std::int32_t>(denominator.bitLength()) -
                         static_cast<std::int32_t>(kSignificandBits);
    // Only one side is shifted, and always to the left, so no bits are lost. For 3 / 1 the power
    // is 2 - 1 - 40 = -39, and the numerator becomes 3 * 2^39.
    if (power >= 0) {
        denominator.shiftLeft(static_cast<std::uint32_t>(power));
    } else {
        numerator.shiftLeft(static_cast<std::uint32_t>(-power));
    }
    constexpr std::uint32_t kQuotientBits = kSignificandBits + 1U;
    denominator.shiftLeft(kQuotientBits);
    std::uint64_t quotient = 0;
    // Binary long division, one quotient bit per round from the top. The divisor starts 41 places
    // up and moves down before each comparison, so it is back at its scaled value for the last
    // bit.
    for (std::uint32_t bit = 0; bit < kQuotientBits; ++bit) {
        denominator.shiftRight(1);
        quotient <<= 1U;
        if (compare(numerator, denominator) >= 0) {
            numerator.subtract(denominator);
            quotient |= 1U;
        }
    }
    // numerator is now the remainder and denominator the divisor.
    bool roundUp = false;
    // The quotient has 41 bits here, one too many. The dropped bit is worth exactly a half and a
    // half rounds up, so the remainder cannot change the decision. For 3 / 1 the quotient 3 * 2^39
    // halves to 3 * 2^38 and power becomes -38, which gives exponent byte 130.
    if (quotient >= kSignificandLimit) {
        roundUp = (quotient & 1U) != 0;
        quotient >>= 1U;
        ++power;
    } else {
        // With 40 bits already, the remainder decides: twice the remainder reaching the divisor
        // means at least a half.
        numerator.shiftLeft(1);
        roundUp = compare(numerator, denominator) >= 0;
    }
    if (roundUp) {
        ++quotient;
        // Rounding up forty one-bits carries into a 41st bit. Halving 2^40 is exact and restores
        // the 40-bit form.
        if (quotient == kSignificandLimit) {
            quotient >>= 1U;
            ++power;
        }
    }
    const std::int32_t exponentByte = power + kExponentOffset;
    // The range is checked after rounding, so a value just under the smallest magnitude that
    // rounds up to it is kept, and one that rounds past the largest is an overflow.
    if (exponentByte >= real6::kExponentLimit) {
        return Real6Result{Real6{}, kErrorRealOverflow};
    }
    if (exponentByte <= 0) {
        return Real6Result{Real6{}, 0};
    }
    return Real6Result{real6::storeBits(real6::pack(static_cast<std::uint32_t>(exponentByte),
                                                    negative ? 1U : 0U, quotient)),
                       0};
}

}  // namespace

std::string decodeText(Real6 value) {
    const real6::Bits bits = real6::loadBits(value);
    const bool negative = real6::signOf(bits) != 0;
    const std::uint32_t exponentByte = real6::exponentOf(bits);
    const std::uint64_t fraction = real6::fractionOf(bits);
    std::string line = negative ? "-" : "+";
    line += " exponent " + std::to_string(exponentByte) + " fraction " + hexFraction(fraction);
    // Handled apart because exactText would print a plain 0 and hide that the sign or fraction
    // bits are set.
    if (exponentByte == 0) {
        return line + (negative || fraction != 0 ? " = 0 (exponent 0: zero, other bits ignored)"
                                                 : " = 0 (zero)");
    }
    return line + " = " + formattedText(exactText, value);
}

std::optional<Real6Result> nearestReal6(std::string_view text) {
    const std::optional<NumberText> parsed = parseNumberText(text);
    if (!parsed) {
        return std::nullopt;
    }
    // Covers "-0" and "0e999" alike: the sign is dropped, and the power is irrelevant. It must
    // come first, since the estimates of top below assume a nonzero leading digit.
    if (parsed->digits.empty()) {
        return Real6Result{Real6{}, 0};
    }
    BigUnsigned numerator;
    // Accumulates the digits as one integer, ignoring the point, whose place is already in power.
    // The dereference is sound because parseNumberText kept only characters that digitValue
    // accepts in the same base.
    for (const char digit : parsed->digits) {
        numerator.multiplySmall(parsed->hexadecimal ? 16U : 10U);
        numerator.addSmall(*digitValue(digit, parsed->hexadecimal));
    }
    BigUnsigned denominator(1);
    if (parsed->hexadecimal) {
        // The value lies in [2^(top - 1), 2^top); the range of Real6 is 2^-128 to below 2^127.
        const std::int64_t top = static_cast<std::int64_t>(numerator.bitLength()) + parsed->power;
        if (top - 1 >= 127) {
            return Real6Result{Real6{}, kErrorRealOverflow};
        }
        // A top of -128 is let through, because a value just below 2^-128 may still round up to
        // it.
        if (top <= -129) {
            return Real6Result{Real6{}, 0};
        }
        // Within those bounds the shifts are below 4 * kMostDecimalDigits + 130 bits.
        if (parsed->power >= 0) {
            numerator.shiftLeft(static_cast<std::uint32_t>(parsed->power));
        } else {
            denominator.shiftLeft(static_cast<std::uint32_t>(-parsed->power));
        }
        return nearestOfRatio(parsed->negative, numerator, denominator);
    }
    // The value lies in [10^(top - 1), 10^top); the range of Real6 is about 2.9e-39 to 1.7e38.
    const std::int64_t top = static_cast<std::int64_t>(parsed->digits.size()) + parsed->power;
    // A coarse test that keeps huge powers out of the loop below. "1e39" has top 40 and stops
    // here, while "2e38" has top 39 and is found to overflow in nearestOfRatio.
    if (top - 1 >= 39) {
        return Real6Result{Real6{}, kErrorRealOverflow};
    }
    if (top <= -40) {
        return Real6Result{Real6{}, 0};
    }
    // Within those bounds power is below 39, so scaling digit by digit stays cheap.
    if (parsed->power >= 0) {
        for (std::int64_t i = 0; i < parsed->power; ++i) {
            numerator.multiplySmall(10U);
        }
    } else {
        // A negative power goes into the denominator, which keeps the ratio exact: "2.5e-3" is 25
        // / 10^4.
        denominator = powerOfTen(static_cast<std::uint32_t>(-parsed->power));
    }
    return nearestOfRatio(parsed->negative, numerator, denominator);
}

}  // namespace trigroups::calc
