// The six-byte real and what its operations give: an order, or a value beside the run-time
// error that it raised.
#pragma once

#if __cplusplus < 202002L
#error "<trigroups/real6.h> needs C++20"
#endif

#include <array>
#include <cstdint>

namespace trigroups::real6 {

// Six bytes, kept and passed in this order. Byte 0 is the exponent e, biased by 129; e = 0 is
// the value zero, whatever the other bits hold. Bytes 1 to 5 hold 39 fraction bits f below a
// hidden 1, byte 1 least significant, and bit 7 of byte 5 is the sign s. The value is
// (-1)^s * (1 + f / 2^39) * 2^(e - 129): 2^-128 to (2 - 2^-39) * 2^126 in magnitude, and every
// integer up to 2^40. Any six bytes are a Real6.
struct Real6 {
    std::array<std::uint8_t, 6> bytes{};

    // The same six bytes. orderOf compares values: a zero with other bits set equals zero.
    friend constexpr bool operator==(const Real6&, const Real6&) = default;
};

enum class Real6Order : std::int8_t { less = -1, equal = 0, greater = 1 };

// The run-time error numbers of the operations, as trigroups reports them.
inline constexpr std::uint16_t kErrorDivisionByZero = 200;
inline constexpr std::uint16_t kErrorRealOverflow = 205;
inline constexpr std::uint16_t kErrorInvalidOperation = 207;

// A result with the error it raised: error 0 means none, and only then is value the result
// (otherwise six zero bytes).
struct [[nodiscard]] Real6Result {
    Real6 value;
    std::uint16_t error;
};

struct [[nodiscard]] Int32Result {
    std::int32_t value;
    std::uint16_t error;
};

}  // namespace trigroups::real6
