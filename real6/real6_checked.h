// The Real6 operations as the program calls them: an error stops the run through runError,
// located at the program's call.
#pragma once

#include <cstdint>

#include "console/source_location.h"
#include "real6/real6.h"

namespace trigroups {

namespace real6::detail {

// Stops the run with a Real6 error; kept out of line so the callers stay small.
[[noreturn]] void stopOnRealError(std::uint16_t error, SourceLocation where) noexcept;

inline Real6 valueOrStop(Real6Result result, SourceLocation where) noexcept {
    if (result.error != 0) [[unlikely]] {
        stopOnRealError(result.error, where);
    }
    return result.value;
}

}  // namespace real6::detail

inline Real6 fromInt32(std::int32_t n) noexcept {
    return real6::fromInt32(n);
}

inline Real6Order compare(Real6 a, Real6 b) noexcept {
    return real6::compare(a, b);
}

inline Real6 add(Real6 a, Real6 b, SourceLocation where = SourceLocation::current()) noexcept {
    return real6::detail::valueOrStop(real6::add(a, b), where);
}

inline Real6 subtract(Real6 a, Real6 b, SourceLocation where = SourceLocation::current()) noexcept {
    return real6::detail::valueOrStop(real6::subtract(a, b), where);
}

inline Real6 multiply(Real6 a, Real6 b, SourceLocation where = SourceLocation::current()) noexcept {
    return real6::detail::valueOrStop(real6::multiply(a, b), where);
}

inline Real6 divide(Real6 a, Real6 b, SourceLocation where = SourceLocation::current()) noexcept {
    return real6::detail::valueOrStop(real6::divide(a, b), where);
}

inline Real6 sqrt(Real6 a, SourceLocation where = SourceLocation::current()) noexcept {
    return real6::detail::valueOrStop(real6::sqrt(a), where);
}

inline std::int32_t trunc(Real6 a, SourceLocation where = SourceLocation::current()) noexcept {
    const Int32Result result = real6::trunc(a);
    if (result.error != 0) [[unlikely]] {
        real6::detail::stopOnRealError(result.error, where);
    }
    return result.value;
}

}  // namespace trigroups
