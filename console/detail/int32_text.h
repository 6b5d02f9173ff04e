// Integer tokens and integer text: parsing a token read from the console, and the shortest
// decimal text of a value.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace trigroups {

inline constexpr std::uint16_t kTokenCapacity = 32;
inline constexpr std::uint16_t kInt32TextCapacity = 11;

struct ParsedInt32 {
    std::int32_t value;
    bool valid;  // false: the token is no number, or has bytes left after the number
};

// Decimal with an optional sign, or "$" and at most eight significant hexadecimal digits
// read as a two's-complement pattern.
ParsedInt32 parseInt32(std::span<const std::uint8_t> token) noexcept;

struct Int32Text {
    std::array<std::uint8_t, kInt32TextCapacity> bytes;
    std::uint16_t length;
};

// "-" and the magnitude for a negative value; no "+", no leading zeros.
Int32Text formatInt32(std::int32_t value) noexcept;

}  // namespace trigroups
