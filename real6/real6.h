// Real6: the six-byte binary floating-point number and its arithmetic, computed with
// integer operations only. Pure: an operation reports an error as a number beside its result.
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
struct Real6Result {
    Real6 value;
    std::uint16_t error;
};

struct Int32Result {
    std::int32_t value;
    std::uint16_t error;
};

namespace real6 {

// The core operations are named apart from the program's (add, subtract, ... in
// real6_checked.h, which stop the run on an error), so a call says which kind it is: a "try"
// operation returns its error beside the value; orderOf and exactFromInt32 cannot fail.
// All but tryMultiply are the hot path of the program and are defined inline in
// real6_inline.h.
constexpr Real6 exactFromInt32(std::int32_t n) noexcept;
constexpr Real6Result tryAdd(Real6 a, Real6 b) noexcept;
constexpr Real6Result trySubtract(Real6 a, Real6 b) noexcept;
Real6Result tryMultiply(Real6 a, Real6 b) noexcept;
constexpr Real6Result tryDivide(Real6 a, Real6 b) noexcept;
constexpr Real6Order orderOf(Real6 a, Real6 b) noexcept;
constexpr Int32Result tryTrunc(Real6 a) noexcept;
constexpr Real6Result trySqrt(Real6 a) noexcept;

}  // namespace real6
}  // namespace trigroups

#include "real6/real6_inline.h"
