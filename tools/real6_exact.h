// Exact conversions between six-byte reals and decimal text: every Real6 is a dyadic
// rational, so its decimal has finitely many digits, and the Real6 nearest to a decimal can
// be found without any floating-point step.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "real6/real6.h"

namespace trigroups::calc {

// Decimal texts longer than this many digits are refused rather than worked through.
inline constexpr std::size_t kMostDecimalDigits = 1000;

// "+ exponent 130 fraction 0x4000000000 = 3": the stored fields and every digit of the value.
std::string decodeText(Real6 value);

// The Real6 nearest to a decimal text ([sign] digits [. digits] [e [sign] digits]), an exact
// half going away from zero: error 205 when it rounds beyond the largest value, zero when it
// rounds below the smallest. No value when the text is not such a decimal.
std::optional<Real6Result> nearestReal6(std::string_view decimal);

}  // namespace trigroups::calc
