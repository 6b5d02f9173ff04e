// Forms of the Real6 operations for loops over integer operands: on the six bytes loaded as one
// integer (Bits, loadBits and storeBits of the layout), so that values stay in registers. Each
// gives the same result as the core operation it names: fromInt32Bits and truncBits, defined
// beside the core operations, and equalBits.
#pragma once

#include "real6/real6.h"
#include "real6/real6_layout.h"

namespace trigroups::real6 {

// orderOf(a, b) == equal: zeros are equal whatever their other bits hold, and any other two
// values exactly when all six bytes are.
constexpr bool equalBits(Bits a, Bits b) noexcept {
    return a == b || ((a & kExponentMask) == 0 && (b & kExponentMask) == 0);
}

}  // namespace trigroups::real6
