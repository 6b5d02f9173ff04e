// The Real6 type and what its operations give: an order, or a value beside the run-time error
// it raised. Apart from the operations, so that the layout header (real6_layout.h) stands on
// the type alone.
#pragma once

#include <array>
#include <cstdint>

namespace trigroups {

// Byte 0 is the exponent biased by 129 (0 means zero); bytes 1..5 hold the 39-bit fraction,
// least significant first; bit 7 of byte 5 is the sign.
struct Real6 {
    std::array<std::uint8_t, 6> bytes{};

    friend constexpr bool operator==(const Real6&, const Real6&) = default;
};

enum class Real6Order : std::int8_t { less = -1, equal = 0, greater = 1 };

// Run-time error numbers that the arithmetic raises.
inline constexpr std::uint16_t kErrorDivisionByZero = 200;
inline constexpr std::uint16_t kErrorRealOverflow = 205;
inline constexpr std::uint16_t kErrorInvalidOperation = 207;

// A result with the run-time error it raised; error 0 means none, and then value is valid.
struct [[nodiscard]] Real6Result {
    Real6 value;
    std::uint16_t error;
};

struct [[nodiscard]] Int32Result {
    std::int32_t value;
    std::uint16_t error;
};

}  // namespace trigroups
