// Real6: the six-byte binary floating-point number and its arithmetic, computed with
// integer operations only. Pure: an operation reports an error as a number beside its result.
#pragma once

#include <cstdint>

#include "real6/real6_types.h"

namespace trigroups::real6 {

// The core operations are named apart from the program's (add, subtract, ... in
// real6_checked.h, which stop the run on an error), so a call says which kind it is: a "try"
// operation returns its error beside the value, and a caller cannot drop the two unread;
// orderOf and exactFromInt32 cannot fail. All but tryMultiply are the hot path of the program
// and are defined inline in real6_inline.h.
constexpr Real6 exactFromInt32(std::int32_t n) noexcept;
[[nodiscard]] constexpr Real6Result tryAdd(Real6 a, Real6 b) noexcept;
[[nodiscard]] constexpr Real6Result trySubtract(Real6 a, Real6 b) noexcept;
[[nodiscard]] Real6Result tryMultiply(Real6 a, Real6 b) noexcept;
[[nodiscard]] constexpr Real6Result tryDivide(Real6 a, Real6 b) noexcept;
constexpr Real6Order orderOf(Real6 a, Real6 b) noexcept;
[[nodiscard]] constexpr Int32Result tryTrunc(Real6 a) noexcept;
[[nodiscard]] constexpr Real6Result trySqrt(Real6 a) noexcept;

}  // namespace trigroups::real6

#include "real6/real6_inline.h"
