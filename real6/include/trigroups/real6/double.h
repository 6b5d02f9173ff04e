// Real6 and the host's double (IEEE 754 binary64). Both directions are exact integer work on
// the bits; no floating-point operation takes part, and neither allocates.
#pragma once

#include "trigroups/real6/types.h"

namespace trigroups::real6 {

// The value of x, exactly: every Real6 is a double. An exponent byte of 0 gives 0.0,
// whatever the other bits hold.
double toDouble(Real6 x) noexcept;

// The Real6 nearest to x, an exact half going away from zero, as parse gives it for the
// decimal of x. Error 207 for a NaN or an infinity. Error 205 from (2 - 2^-40) * 2^126 in
// magnitude on, which rounds beyond the largest value. Zero (six zero bytes, for -0.0 too)
// below (1 - 2^-41) * 2^-128 in magnitude, which rounds below the smallest value.
[[nodiscard]] Real6Result fromDouble(double x) noexcept;

}  // namespace trigroups::real6
