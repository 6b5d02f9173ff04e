// The installed arithmetic (trigroups/real6/arithmetic.h): the inline steps of real6_inline.h
// on the loaded bytes.
#include "real6/real6_inline.h"
#include "real6/real6_layout.h"
#include "trigroups/real6/arithmetic.h"

namespace trigroups::real6 {

Real6 exactFromInt32(std::int32_t n) noexcept {
    // A 32-bit integer fits in the 40-bit significand, so nothing is rounded and there is no error
    // to pass on.
    return storeBits(fromInt32Bits(n));
}

Real6Result tryAdd(Real6 a, Real6 b) noexcept {
    return toResult(detail::addBits(loadBits(a), loadBits(b)));
}

Real6Result trySubtract(Real6 a, Real6 b) noexcept {
    // Inverting b's sign bit makes this an addition, so both operations share addBits and its
    // rounding; 5 - 3 runs as 5 + (-3).
    return toResult(detail::addBits(loadBits(a), loadBits(b) ^ kSignBit));
}

Real6Result tryMultiply(Real6 a, Real6 b) noexcept {
    return toResult(detail::multiplyBits(loadBits(a), loadBits(b)));
}

Real6Result tryDivide(Real6 a, Real6 b) noexcept {
    return toResult(detail::divideBits(loadBits(a), loadBits(b)));
}

Real6Order orderOf(Real6 a, Real6 b) noexcept {
    return detail::compareBits(loadBits(a), loadBits(b));
}

Int32Result tryTrunc(Real6 a) noexcept {
    // The value is an integer, not packed bits, so toResult has no part here.
    return truncBits(loadBits(a));
}

Real6Result trySqrt(Real6 a) noexcept {
    return toResult(detail::sqrtBits(loadBits(a)));
}

}  // namespace trigroups::real6
