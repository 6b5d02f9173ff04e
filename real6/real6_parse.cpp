// parse: the Real6 nearest to a decimal or a hexfloat, exactly. The text is taken apart in one
// pass; the fast path (real6_parse_fast.cpp) decides nearly every number with 64- and 128-bit
// integers, and the exact path (real6_parse_exact.cpp) takes the rest. Neither allocates.
#include "real6/real6_parse.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "real6/real6_layout.h"
#include "real6/real6_text_digits.h"
#include "trigroups/real6/text.h"

namespace trigroups::real6 {
namespace detail {
namespace {

// Reads text[at...] while it is a sign, and gives whether it was a minus.
bool takeSign(std::string_view text, std::size_t& at) noexcept {
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        return text[at++] == '-';
    }
    return false;
}

// The digits before the point, after it, or both ("5", ".5", "5." and "5.5"): false when there
// are none, or more than parse takes. One loop for each base, with its counts in locals rather
// than in `number`, since this is where parse spends its time on a long text.
template <bool hexadecimal>
bool takeDigits(std::string_view text, std::size_t& at, NumberText& number) noexcept {
    constexpr std::uint64_t kBase = hexadecimal ? 16U : 10U;
    constexpr std::size_t kLeading = hexadecimal ? kLeadingHexDigits : kLeadingDecimalDigits;
    // A hexadecimal digit after the point is worth 2^-4, a decimal one 10^-1.
    constexpr std::int64_t kPowerPerDigit = hexadecimal ? 4 : 1;
    const std::size_t start = at;
    std::size_t digitCount = 0;
    std::size_t fractionDigits = 0;
    std::size_t significantDigits = 0;
    std::uint64_t leading = 0;
    bool droppedNonZero = false;
    bool afterPoint = false;
    for (; at < text.size(); ++at) {
        if (text[at] == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        const std::optional<std::uint32_t> digit =
            hexadecimal ? digits::hexValue(text[at]) : digits::decimalValue(text[at]);
        if (!digit) {
            break;
        }
        ++digitCount;
        fractionDigits += afterPoint ? 1U : 0U;
        if (significantDigits >= kLeading) {
            ++significantDigits;
            droppedNonZero = droppedNonZero || *digit != 0;
        } else if (*digit != 0 || significantDigits != 0) {
            ++significantDigits;
            leading = leading * kBase + *digit;
        }
    }
    number.digits = text.substr(start, at - start);
    number.significantDigits = significantDigits;
    number.leading = leading;
    number.droppedNonZero = droppedNonZero;
    number.power = -static_cast<std::int64_t>(fractionDigits) * kPowerPerDigit;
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

}  // namespace

std::optional<NumberText> takeNumber(std::string_view text) noexcept {
    NumberText number;
    std::size_t at = 0;
    number.negative = takeSign(text, at);
    if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") {
        number.hexadecimal = true;
        at += 2;
    }
    const bool digitsTaken = number.hexadecimal ? takeDigits<true>(text, at, number)
                                                : takeDigits<false>(text, at, number);
    if (!digitsTaken) {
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

// The value lies in [10^(top - 1), 10^top); a Real6 lies below 2^127 (about 1.7e38), and a
// value below 2^-129 (about 1.5e-39) rounds to zero.
std::optional<BitsResult> decimalBeyondRange(const NumberText& number) noexcept {
    constexpr std::int64_t kOverflowingPowerOfTen = 39;
    constexpr std::int64_t kVanishingPowerOfTen = -40;
    const std::int64_t top = static_cast<std::int64_t>(number.significantDigits) + number.power;
    if (top - 1 >= kOverflowingPowerOfTen) {
        return failure(kErrorRealOverflow);
    }
    if (top <= kVanishingPowerOfTen) {
        return success(0);
    }
    return std::nullopt;
}

}  // namespace detail

std::optional<Real6Result> parse(std::string_view text) noexcept {
    const std::optional<detail::NumberText> number = detail::takeNumber(text);
    if (!number) {
        return std::nullopt;
    }
    if (number->significantDigits == 0) {
        return Real6Result{Real6{}, 0};
    }
    if (const std::optional<BitsResult> fast = detail::nearestFast(*number)) {
        return toResult(*fast);
    }
    return toResult(detail::nearestExactly(*number));
}

}  // namespace trigroups::real6
