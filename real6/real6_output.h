// Decimal text of a Real6: scaling by powers of ten in Real6 arithmetic, the twelve digits
// of the scaled value, and the fixed or scientific text. Pure; writeReal places the text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "real6/real6.h"

namespace trigroups::real6 {

inline constexpr std::size_t kPowersOfTenCount = 10;

// Entry k is the Real6 nearest to 10^(4k); entries 0 to 4 are exact.
extern const std::array<Real6, kPowersOfTenCount> powersOfTen;

inline constexpr std::int32_t kLargestScalingPower = 38;

// x * 10^n, with 10^n built first from the table and up to three multiplications by ten,
// then applied by one tryMultiply (n >= 0) or tryDivide (n < 0). Empty when n lies outside
// -38..38 or the scaled value leaves the range of Real6; underflow gives zero, as tryDivide does.
[[nodiscard]] std::optional<Real6> scaleByPowerOfTen(Real6 x, std::int32_t n) noexcept;

inline constexpr std::size_t kRealDigitCount = 12;

// |value| is about d0.d1d2...d11 * 10^exponent, the digits truncated. For a non-zero value
// d0 is 1..9 and exponent lies in -39..38; for zero every digit and the exponent are 0.
struct Real6Digits {
    std::array<std::uint8_t, kRealDigitCount> digits;
    std::int16_t exponent;
};

// The sign of value is ignored.
Real6Digits realDigits(Real6 value) noexcept;

inline constexpr std::size_t kReal6TextCapacity = 64;

struct Real6Text {
    std::array<std::uint8_t, kReal6TextCapacity> bytes;
    std::uint16_t length;
};

// Fixed notation with decimals digits after the point when decimals >= 0; otherwise
// scientific notation with -decimals significant digits. decimals is used as if clamped to
// -11..11; at most eleven significant digits are shown and the rest are written as 0.
Real6Text formatReal6(Real6 value, std::int16_t decimals) noexcept;

// The decimals count writeReal hands to formatReal6: decimals itself when it is 0 or more;
// otherwise 6 - width but at most -2, so that a scientific text fills the width.
std::int16_t decimalsForField(std::int16_t width, std::int16_t decimals) noexcept;

// The text that writeReal(value, width, decimals) places in its field, before the blanks that
// pad it to the width: the one composition of the two steps above, for the console's writer
// and for real6-calc's writeReal verb.
Real6Text formatForField(Real6 value, std::int16_t width, std::int16_t decimals) noexcept;

}  // namespace trigroups::real6
