// The Real6 operations as the program calls them, under the system's names: add, subtract,
// multiply, divide, sqrt and trunc stop the run through runError on an error, with the
// location that the call names; fromInt32 and compare cannot fail. Each stands for a core
// operation of real6.h (tryAdd, ..., exactFromInt32, orderOf), whose names differ so that no
// call can mean the other kind.
#pragma once

#include <cstdint>

#include "console/error_location.h"
#include "real6/real6.h"

namespace trigroups {

namespace real6::detail {

// Stops the run with a Real6 error; kept out of line so the callers stay small.
[[noreturn]] void stopOnRealError(std::uint16_t error, ErrorLocation where) noexcept;

inline Real6 valueOrStop(Real6Result result, ErrorLocation where) noexcept {
    if (result.error != 0) [[unlikely]] {
        stopOnRealError(result.error, where);
    }
    return result.value;
}

}  // namespace real6::detail

inline Real6 fromInt32(std::int32_t n) noexcept {
    return real6::exactFromInt32(n);
}

inline Real6Order compare(Real6 a, Real6 b) noexcept {
    return real6::orderOf(a, b);
}

inline Real6 add(Real6 a, Real6 b, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(real6::tryAdd(a, b), where);
}

inline Real6 subtract(Real6 a, Real6 b, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(real6::trySubtract(a, b), where);
}

inline Real6 multiply(Real6 a, Real6 b, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(real6::tryMultiply(a, b), where);
}

inline Real6 divide(Real6 a, Real6 b, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(real6::tryDivide(a, b), where);
}

inline Real6 sqrt(Real6 a, ErrorLocation where) noexcept {
    return real6::detail::valueOrStop(real6::trySqrt(a), where);
}

inline std::int32_t trunc(Real6 a, ErrorLocation where) noexcept {
    const Int32Result result = real6::tryTrunc(a);
    if (result.error != 0) [[unlikely]] {
        real6::detail::stopOnRealError(result.error, where);
    }
    return result.value;
}

}  // namespace trigroups
