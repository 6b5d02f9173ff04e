#include "real6/real6.h"

#include "real6/real6_layout.h"

namespace trigroups::real6 {

Real6Result tryMultiply(Real6 a, Real6 b) noexcept {
    const Bits x = loadBits(a);
    const Bits y = loadBits(b);
    if (exponentOf(x) == 0 || exponentOf(y) == 0) {
        return Real6Result{Real6{}, 0};
    }
    const UInt128 product = static_cast<UInt128>(significandOf(x)) * significandOf(y);
    // A product of 80 bits keeps its top 40, one of 79 bits its top 40 below bit 79.
    const std::uint32_t wideProduct = (product >> (2U * kSignificandBits - 1U)) != 0 ? 1U : 0U;
    const std::int32_t exponent =
        static_cast<std::int32_t>(exponentOf(x) + exponentOf(y) + wideProduct) -
        static_cast<std::int32_t>(kExponentBias);
    return toResult(
        roundAndPack(exponent, signOf(x) ^ signOf(y), product, kFractionBits + wideProduct));
}

}  // namespace trigroups::real6
