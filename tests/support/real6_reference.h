// A slow reference for the six-byte real, written apart from real6/ and sharing none of its
// code: every operation follows the defining steps one by one on unpacked integers, with
// 128-bit intermediates where a step needs them, so that the fast core can be compared with
// it for equality. It works on plain byte arrays and knows nothing of the core's types.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trigroups::reference {

// Byte 0 the exponent biased by 129 (0 means zero), bytes 1..5 the 39-bit fraction with byte 1
// least significant, bit 7 of byte 5 the sign.
using Bytes6 = std::array<std::uint8_t, 6>;

// An error number of 0 means none; with an error the bytes are zero and carry no meaning.
struct RealOutcome {
    Bytes6 bytes;
    std::uint16_t error;
};

struct IntOutcome {
    std::int32_t value;
    std::uint16_t error;
};

Bytes6 fromInt32(std::int32_t n);
RealOutcome add(const Bytes6& a, const Bytes6& b);
RealOutcome subtract(const Bytes6& a, const Bytes6& b);
RealOutcome multiply(const Bytes6& a, const Bytes6& b);
RealOutcome divide(const Bytes6& a, const Bytes6& b);
// -1, 0 or 1 as a is less than, equal to or greater than b.
std::int32_t compare(const Bytes6& a, const Bytes6& b);
IntOutcome trunc(const Bytes6& a);
RealOutcome sqrt(const Bytes6& a);

// The nearest six-byte real to 10^(4k), k in 0..9, rounded from the exact integer.
Bytes6 powerOfTenEntry(std::uint32_t k);
// x * 10^n for n in -38..38; error 205 when the result leaves the range, and also (as a
// refusal) when n lies outside -38..38.
RealOutcome scaleByPowerOfTen(const Bytes6& x, std::int32_t n);

struct Digits {
    std::array<std::uint8_t, 12> digits;
    std::int32_t exponent;
};

Digits realDigits(const Bytes6& value);
std::string formatReal6(const Bytes6& value, std::int32_t decimals);
// The decimals count that a field of the given width and decimals asks formatReal6 for.
std::int32_t fieldDecimals(std::int32_t width, std::int32_t decimals);

}  // namespace trigroups::reference
