// Dyadic rationals written out as exact decimals on digit strings, sharing no code with
// real6/: the exact text of a value and the midpoints around it, for the tests of parse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/real6_exact.h"

namespace trigroups {

inline void multiplyDigits(std::string& digits, std::uint32_t factor) {
    std::uint32_t carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const std::uint32_t product = static_cast<std::uint32_t>(digits[i] - '0') * factor + carry;
        digits[i] = static_cast<char>('0' + product % 10U);
        carry = product / 10U;
    }
    for (; carry != 0; carry /= 10U) {
        digits.insert(digits.begin(), static_cast<char>('0' + carry % 10U));
    }
}

// value * 2^power written out exactly, as toExact writes it.
inline std::string dyadicDecimal(std::uint64_t value, std::int32_t power) {
    std::string digits = std::to_string(value);
    if (power >= 0) {
        for (std::int32_t i = 0; i < power; ++i) {
            multiplyDigits(digits, 2);
        }
        return digits;
    }
    // 2^-k = 5^k / 10^k
    for (std::int32_t i = 0; i < -power; ++i) {
        multiplyDigits(digits, 5);
    }
    const auto decimals = static_cast<std::size_t>(-power);
    if (digits.size() <= decimals) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - decimals, ".");
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') {
        digits.pop_back();
    }
    return digits;
}

// The midpoints around the Real6 with this exponent and significand, as exact decimals.
struct Midpoints {
    std::string below;
    std::string above;
};

inline Midpoints midpointsAround(std::uint32_t exponent, std::uint64_t significand) {
    const std::int32_t power = static_cast<std::int32_t>(exponent) - kExactPowerOffset;
    // Below 2^k the values lie twice as close.
    const std::string below = significand == kExactHiddenBit
                                  ? dyadicDecimal(4U * significand - 1U, power - 2)
                                  : dyadicDecimal(2U * significand - 1U, power - 1);
    return Midpoints{below, dyadicDecimal(2U * significand + 1U, power - 1)};
}

// Position of the leading digit and the digits from there, to compare magnitudes.
struct Magnitude {
    std::int64_t lead;  // value in [10^lead, 10^(lead+1))
    std::string digits;
};

// An unsigned decimal text "ddd[.ddd][e[-]nn]".
inline Magnitude magnitudeOf(std::string_view text) {
    std::int64_t exponent = 0;
    if (const std::size_t e = text.find('e'); e != std::string_view::npos) {
        exponent = std::stoll(std::string(text.substr(e + 1)));
        text = text.substr(0, e);
    }
    std::string digits;
    std::int64_t integerDigits = 0;
    bool seenPoint = false;
    for (const char c : text) {
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        digits += c;
        if (!seenPoint) {
            ++integerDigits;
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return Magnitude{INT64_MIN, ""};
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return Magnitude{integerDigits - static_cast<std::int64_t>(first) - 1 + exponent,
                     digits.substr(first)};
}

}  // namespace trigroups
