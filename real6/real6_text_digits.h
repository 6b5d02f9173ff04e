// The digits of every text of Real6 and of real6-calc's: the hexadecimal digits in each case,
// the value of a decimal or a hexadecimal digit, and the decimal digits of an unsigned integer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace trigroups::real6::digits {

inline constexpr std::array<char, 16> kUpperHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
inline constexpr std::array<char, 16> kLowerHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

constexpr std::optional<std::uint32_t> decimalValue(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0');
    }
    return std::nullopt;
}

// Either case.
constexpr std::optional<std::uint32_t> hexValue(char c) noexcept {
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint32_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint32_t>(c - 'A' + 10);
    }
    return decimalValue(c);
}

// The most decimal digits of an unsigned integer of this size: 20 for 64 bits, 39 for 128
// (log10(2) is just above 0.30103).
template <typename Unsigned>
inline constexpr std::size_t kMostDecimalDigits = sizeof(Unsigned) * 8U * 30103U / 100000U + 1U;

// The decimal digits of value at `at`, most significant first, and the end of them. Unsigned
// is any unsigned integer type, unsigned __int128 included.
template <typename Unsigned>
constexpr char* writeDecimal(char* at, Unsigned value) noexcept {
    std::array<char, kMostDecimalDigits<Unsigned>> reversed{};
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + static_cast<std::uint32_t>(value % 10U));
        value /= 10U;
    } while (value != 0);
    while (count > 0) {
        *at++ = reversed[--count];
    }
    return at;
}

}  // namespace trigroups::real6::digits
