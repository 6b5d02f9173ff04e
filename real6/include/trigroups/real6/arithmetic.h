// The arithmetic of Real6, bit for bit as trigroups computes it, with integer operations only.
// A "try" operation returns its result beside the error number it raised, which a caller
// cannot drop unread; exactFromInt32 and orderOf cannot fail. No operation keeps state or
// changes an operand. Every result that is zero is six zero bytes; a result too small for
// Real6 is zero, without an error.
#pragma once

#include <cstdint>

#include "trigroups/real6/types.h"

namespace trigroups::real6 {

// n, exactly.
Real6 exactFromInt32(std::int32_t n) noexcept;

// a + b and a - b: the operands' 40-bit significands aligned in a window with 8 guard bits,
// the smaller operand's bits shifted out of it dropped, and the window rounded to nearest, an
// exact half away from zero. Operands of the same sign give their exact sum so rounded; with
// different signs the dropped bits can make the result one unit in the last place larger in
// magnitude than the nearest value. An operand with exponent byte 0 gives the other operand,
// all six bytes unchanged (b with its sign inverted, for trySubtract). Error 205 when the
// result's exponent would pass 255.
[[nodiscard]] Real6Result tryAdd(Real6 a, Real6 b) noexcept;
[[nodiscard]] Real6Result trySubtract(Real6 a, Real6 b) noexcept;

// a * b, the exact product rounded to nearest, an exact half away from zero. Error 205 when it
// rounds to 2^127 or more in magnitude.
[[nodiscard]] Real6Result tryMultiply(Real6 a, Real6 b) noexcept;

// a / b, the exact quotient rounded to nearest (it is never an exact half). Error 200 when b's
// exponent byte is 0, tested first; error 205 when it rounds to 2^127 or more in magnitude.
[[nodiscard]] Real6Result tryDivide(Real6 a, Real6 b) noexcept;

// Where a stands relative to b. The sign bits decide first: a negative operand (its sign bit
// set, a zero's too) is less than a positive one. Values of the same sign compare by magnitude;
// all values with exponent byte 0 have magnitude zero.
Real6Order orderOf(Real6 a, Real6 b) noexcept;

// a rounded toward zero. Error 207 when that lies outside -2147483648 to 2147483647.
[[nodiscard]] Int32Result tryTrunc(Real6 a) noexcept;

// The square root of a by trigroups' Newton iteration: within two units in the last place of
// the exact root, often but not always the nearest value (the root of 3 is one unit above it),
// and exact for every square of an integer up to 46340. A zero gives a, all six bytes
// unchanged. Error 207 when a is negative.
[[nodiscard]] Real6Result trySqrt(Real6 a) noexcept;

}  // namespace trigroups::real6
