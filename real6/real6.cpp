#include "real6/real6.h"

namespace trigroups::real6 {

Real6Result multiply(Real6 a, Real6 b) noexcept {
    if (a.bytes[0] == 0 || b.bytes[0] == 0) {
        return detail::success(Real6{});
    }
    const detail::Unpacked x = detail::unpack(a);
    const detail::Unpacked y = detail::unpack(b);
    const detail::UInt128 product = static_cast<detail::UInt128>(x.significand) * y.significand;
    // A product of 80 bits keeps its top 40, one of 79 bits its top 40 below bit 79.
    const std::uint32_t wideProduct = (product >> 79U) != 0 ? 1U : 0U;
    const std::uint32_t droppedBits = 39U + wideProduct;
    const std::int32_t exponent = static_cast<std::int32_t>(x.exponent + y.exponent) - 129 +
                                  static_cast<std::int32_t>(wideProduct);
    // An exact half goes up.
    const detail::UInt128 half = static_cast<detail::UInt128>(1U) << (droppedBits - 1U);
    const auto significand = static_cast<std::uint64_t>((product + half) >> droppedBits);
    return detail::finishRoundedSignificand(exponent, x.sign ^ y.sign, significand);
}

}  // namespace trigroups::real6
