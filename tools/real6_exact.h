// Exact conversions between six-byte reals and text: every Real6 is a dyadic rational, so its
// decimal has finitely many digits, and the Real6 nearest to a decimal or a hexfloat can be
// found without any floating-point step.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "real6/real6.h"

namespace trigroups::calc {

// Texts longer than this many digits are refused rather than worked through.
inline constexpr std::size_t kMostDecimalDigits = 1000;

// What nearest reads, as its reason says when a text is not that.
inline constexpr std::string_view kNearestSyntax =
    "expected a decimal such as 12, -1.5, .5, 5. or 2.5e-3, or a hexfloat such as 0x1.8p+1, "
    "of at most 1000 digits";
static_assert(kMostDecimalDigits == 1000, "kNearestSyntax names the limit");

// "+ exponent 130 fraction 0x4000000000 = 3": the stored fields and every digit of the value.
std::string decodeText(Real6 value);

// The Real6 nearest to a decimal ([sign] digits [. digits] [e [sign] digits], with digits on
// at least one side of the point) or a hexfloat ([sign] 0x hexdigits [. hexdigits] p [sign]
// digits), an exact half going away from zero: error 205 when it rounds beyond the largest
// value, zero when it rounds below the smallest. No value when the text is neither.
std::optional<Real6Result> nearestReal6(std::string_view text);

}  // namespace trigroups::calc
