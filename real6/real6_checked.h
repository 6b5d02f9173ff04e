// The Real6 operations as the program calls them, under the system's names: add, subtract,
// multiply, divide, sqrt and trunc stop the run through runError on an error, with the
// location that the call names; fromInt32 and compare cannot fail. Each stands for a core
// operation of trigroups/real6/arithmetic.h (tryAdd, ..., exactFromInt32, orderOf), whose names
// differ so that no call can mean the other kind, and runs the same inline steps
// (real6_inline.h).
#pragma once

#include <cstdint>

#include "console/error_location.h"
#include "real6/real6.h"
#include "real6/real6_inline.h"
#include "real6/real6_layout.h"

namespace trigroups {

namespace real6::detail {

// Stops the run with a Real6 error; kept out of line so the callers stay small.
[[noreturn]] void stopOnRealError(std::uint16_t error, ErrorLocation where) noexcept;

inline Real6 valueOrStop(BitsResult result, ErrorLocation where) noexcept {
    if (result.error != 0) [[unlikely]] {
        stopOnRealError(result.error, where);
    }
    return storeBits(result.bits);
}

}  // namespace real6::detail

inline Real6 fromInt32(std::int32_t n) noexcept {
    return real6::storeBits(real6::fromInt32Bits(n));
}

inline Real6Order compare(Real6 a, Real6 b) noexcept {
    return real6::detail::compareBits(real6::loadBits(a), real6::loadBits(b));
}

inline Real6 add(Real6 a, Real6 b, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(
        real6::detail::addBits(real6::loadBits(a), real6::loadBits(b)), where);
}

inline Real6 subtract(Real6 a, Real6 b, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(
        real6::detail::addBits(real6::loadBits(a), real6::loadBits(b) ^ real6::kSignBit), where);
}

inline Real6 multiply(Real6 a, Real6 b, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(
        real6::detail::multiplyBits(real6::loadBits(a), real6::loadBits(b)), where);
}

inline Real6 divide(Real6 a, Real6 b, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(
        real6::detail::divideBits(real6::loadBits(a), real6::loadBits(b)), where);
}

inline Real6 sqrt(Real6 a, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(real6::detail::sqrtBits(real6::loadBits(a)), where);
}

inline std::int32_t trunc(Real6 a, ErrorLocation where) noexcept {
    const Int32Result result = real6::truncBits(real6::loadBits(a));
    if (result.error != 0) [[unlikely]] {
        real6::detail::stopOnRealError(result.error, where);
    }
    return result.value;
}

}  // namespace trigroups
