#include "real6/real6.h"

namespace trigroups::real6 {

Real6Result tryMultiply(Real6 a, Real6 b) noexcept {
    using detail::kFractionBits;
    using detail::kSignificandBits;
    const detail::Bits x = detail::loadBits(a);
    const detail::Bits y = detail::loadBits(b);
    if (detail::exponentOf(x) == 0 || detail::exponentOf(y) == 0) {
        return Real6Result{Real6{}, 0};
    }
    const detail::UInt128 product =
        static_cast<detail::UInt128>(detail::significandOf(x)) * detail::significandOf(y);
    // A product of 80 bits keeps its top 40, one of 79 bits its top 40 below bit 79.
    const std::uint32_t wideProduct = (product >> (2U * kSignificandBits - 1U)) != 0 ? 1U : 0U;
    const std::int32_t exponent =
        static_cast<std::int32_t>(detail::exponentOf(x) + detail::exponentOf(y) + wideProduct) -
        static_cast<std::int32_t>(detail::kExponentBias);
    return detail::toResult(detail::roundAndPack(exponent, detail::signOf(x) ^ detail::signOf(y),
                                                 product, kFractionBits + wideProduct));
}

}  // namespace trigroups::real6
