// The texts of a Real6 that real6-calc writes: the shortest decimal that reads back to the
// same bytes, every digit of the exact value, C's exact hexadecimal form, and the 12
// hexadecimal digits of the bytes. Each is written into a fixed area, without allocating.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "real6/real6.h"

namespace trigroups::calc {

// The longest text is the exact value of the smallest negative magnitudes: a sign, "0." and
// 167 decimals.
inline constexpr std::size_t kValueTextCapacity = 176;

// Where a format writes its text: in place, in the output's own buffer when it can.
using ValueTextArea = std::span<char, kValueTextCapacity>;

// Each format writes the text of value at the start of the area and returns its length. An
// exponent byte of 0 is the value 0, whatever the other bits hold (hex aside, which shows the
// bytes).
using ValueFormat = std::size_t (*)(Real6 value, ValueTextArea area) noexcept;

// "0.1" for 7DCDCCCCCC4C: plain notation for decimal exponents -5 to 15, "1.5e+20" and
// "1e-6" outside.
std::size_t shortestText(Real6 value, ValueTextArea area) noexcept;
// "0.1000000000000227373675443232059478759765625": every digit, none left out.
std::size_t exactText(Real6 value, ValueTextArea area) noexcept;
// "0x1.8p+1" for 3: the sign, the hidden bit, the fraction's hexadecimal digits without
// trailing zeros, and the unbiased binary exponent.
std::size_t hexFloatText(Real6 value, ValueTextArea area) noexcept;
// "820000000040": the bytes, byte 0 first, upper case.
std::size_t hexText(Real6 value, ValueTextArea area) noexcept;

// The text of value in a format, as a string.
std::string formattedText(ValueFormat format, Real6 value);

// Whether bits beside an exponent byte of 0 are set, which every format but hex ignores.
bool hasJunkBits(Real6 value) noexcept;

}  // namespace trigroups::calc
