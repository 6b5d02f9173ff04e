// Forms of the Real6 operations for loops over integer operands: on the six bytes loaded as one
// integer, so that values stay in registers. Each gives the same result as the core operation
// it names.
#pragma once

#include "real6/real6.h"

namespace trigroups::real6 {

// The six bytes as one integer, byte 0 in the low bits.
using detail::Bits;
using detail::fromInt32Bits;
using detail::loadBits;
using detail::storeBits;
using detail::truncBits;

// orderOf(a, b) == equal: zeros are equal whatever their other bits hold, and any other two
// values exactly when all six bytes are.
constexpr bool equalBits(Bits a, Bits b) noexcept {
    return a == b || ((a & detail::kExponentMask) == 0 && (b & detail::kExponentMask) == 0);
}

}  // namespace trigroups::real6
