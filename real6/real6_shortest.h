// The shortest decimal of a Real6, which writeShortest writes: the decimal with the fewest
// significant digits that parse maps back to the same six bytes, found with one table entry
// per exponent byte and three multiplications, in the manner of Ryu and Schubfach.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "real6/real6_layout.h"
#include "trigroups/real6/types.h"

namespace trigroups::real6 {

// The magnitude digits * 10^exponent. digits has no trailing zero digit; it is 0 for zero.
struct ShortestDecimal {
    std::uint64_t digits;
    std::int32_t exponent;
};

// Of all the decimals that parse maps to value's bytes, the sign aside, those with the
// fewest significant digits, and of them the nearest to the value; of two equally near, the
// one whose last digit is even. An exponent byte of 0 gives 0.
ShortestDecimal shortestDecimal(Real6 value) noexcept;

namespace shortest {

// The decimals parse maps to M * 2^q (q = exponent byte - 168) fill an interval, its lower
// end included and its upper end not, whose ends are whole multiples of 2^(q - 2): (4M - 2)
// and (4M + 2), or (4M - 1) below for M = 2^39, where the value below lies twice as close.
// Scaled by 10^-k for k = floor(log10 of the interval's width), the interval holds at least
// one whole number and at most one multiple of ten.
inline constexpr std::uint32_t kScaledFractionBits = 126;

struct DecimalScale {
    // 2^(kScaledFractionBits + q - 2) / 10^k, rounded up when it is not whole (k > 0).
    UInt128 multiplier;
    std::int32_t decimalExponent;  // k
    bool roundedUp;
};

// By exponent byte (entry 0 unused): for significands above 2^39, and for 2^39 itself.
using DecimalScales = std::array<DecimalScale, static_cast<std::size_t>(kExponentLimit)>;
extern const DecimalScales kInteriorScales;
extern const DecimalScales kLowestSignificandScales;

}  // namespace shortest
}  // namespace trigroups::real6
