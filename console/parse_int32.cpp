/*
 * Turns a token into a 32-bit value: parseInt32 strips one sign, then a leading $ picks the
 * hexadecimal parser and anything else the decimal one. Both refuse the whole token at the first
 * bad byte or excess digit. Both negate the unsigned result last, so no signed arithmetic can
 * overflow.
 */
#include <cstddef>
#include <cstdint>

#include "console/detail/int32_text.h"

namespace trigroups {
namespace {

constexpr std::uint32_t kLargestMagnitudePositive = 2147483647U;
constexpr std::uint32_t kLargestMagnitudeNegative = 2147483648U;
constexpr std::size_t kHexSignificantDigits = 8;

constexpr ParsedInt32 kInvalid{0, false};

// C++20 fixes unsigned-to-signed conversion as modulo 2^32; the named step says it is meant.
constexpr std::int32_t int32FromPattern(std::uint32_t pattern) noexcept {
    return static_cast<std::int32_t>(pattern);
}

constexpr bool isDecimalDigit(std::uint8_t byte) noexcept {
    return byte >= '0' && byte <= '9';
}

// The digit's value, or 16 for a byte that is no hexadecimal digit.
constexpr std::uint32_t hexDigitValue(std::uint8_t byte) noexcept {
    if (isDecimalDigit(byte)) {
        return static_cast<std::uint32_t>(byte - '0');
    }
    if (byte >= 'A' && byte <= 'F') {
        return static_cast<std::uint32_t>(byte - 'A') + 10U;
    }
    if (byte >= 'a' && byte <= 'f') {
        return static_cast<std::uint32_t>(byte - 'a') + 10U;
    }
    return 16U;
}

ParsedInt32 parseHexDigits(std::span<const std::uint8_t> digits, bool negative) noexcept {
    if (digits.empty()) {
        return kInvalid;
    }
    std::uint32_t pattern = 0;
    std::size_t significant = 0;
    for (const std::uint8_t byte : digits) {
        const std::uint32_t digit = hexDigitValue(byte);
        if (digit > 15U) {
            return kInvalid;
        }
        // Leading zeros are not counted: $00000000FF has two significant digits and is accepted,
        // $100000000 has nine and is refused.
        if (significant > 0 || digit != 0) {
            ++significant;
        }
        if (significant > kHexSignificantDigits) {
            return kInvalid;
        }
        pattern = (pattern << 4U) | digit;
    }
    // $FFFFFFFF gives -1, and -$1 gives the same pattern.
    return ParsedInt32{int32FromPattern(negative ? 0U - pattern : pattern), true};
}

ParsedInt32 parseDecimalDigits(std::span<const std::uint8_t> digits, bool negative) noexcept {
    const std::uint32_t limit = negative ? kLargestMagnitudeNegative : kLargestMagnitudePositive;
    std::uint32_t magnitude = 0;
    for (const std::uint8_t byte : digits) {
        if (!isDecimalDigit(byte)) {
            return kInvalid;
        }
        const auto digit = static_cast<std::uint32_t>(byte - '0');
        // Tested before multiplying, so the new magnitude can neither pass the limit nor wrap. At
        // 214748364 a further digit 8 is refused for a positive number, since (2147483647 - 8) /
        // 10 is 214748363, but accepted after a minus sign, where the quotient is 214748364.
        if (magnitude > (limit - digit) / 10U) {
            return kInvalid;
        }
        magnitude = magnitude * 10U + digit;
    }
    return ParsedInt32{int32FromPattern(negative ? 0U - magnitude : magnitude), true};
}

}  // namespace

ParsedInt32 parseInt32(std::span<const std::uint8_t> token) noexcept {
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token = token.subspan(1);
    }
    // Catches an empty token and a lone sign, so front() below has a byte to read and
    // parseDecimalDigits, which would return a valid 0 for no digits, gets at least one.
    if (token.empty()) {
        return kInvalid;
    }
    if (token.front() == '$') {
        return parseHexDigits(token.subspan(1), negative);
    }
    return parseDecimalDigits(token, negative);
}

}  // namespace trigroups
