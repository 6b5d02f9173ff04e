// Real6 and the host's double (trigroups/real6/double.h), on the bits of both: a double is
// taken apart and put together as an integer, and no floating-point operation takes part.
#include <bit>
#include <cstdint>
#include <limits>

#include "real6/real6_layout.h"
#include "trigroups/real6/double.h"

namespace trigroups::real6 {
namespace {

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "double is IEEE 754 binary64");

// The layout of a double: 52 fraction bits below a hidden 1, an 11-bit exponent biased by 1023
// (all ones: an infinity or a NaN; 0: zero or a subnormal), the sign on top.
constexpr std::uint32_t kDoubleFractionBits = 52;
constexpr std::uint32_t kDoubleExponentBias = 1023;
constexpr std::uint64_t kDoubleExponentMask = 0x7FF;
constexpr std::uint32_t kDoubleSignShift = 63;

// A Real6's 39 fraction bits are a double's top 39.
constexpr std::uint32_t kFractionBitsBelow = kDoubleFractionBits - kFractionBits;

}  // namespace

double toDouble(Real6 x) noexcept {
    const Bits bits = loadBits(x);
    const std::uint32_t exponent = exponentOf(bits);
    if (exponent == 0) {
        return 0.0;
    }
    // The power of two is exponent - 129, from -128 to 126: a double's normal range.
    const std::uint64_t doubleExponent = exponent + kDoubleExponentBias - kExponentBias;
    return std::bit_cast<double>((static_cast<std::uint64_t>(signOf(bits)) << kDoubleSignShift) |
                                 (doubleExponent << kDoubleFractionBits) |
                                 (fractionOf(bits) << kFractionBitsBelow));
}

Real6Result fromDouble(double x) noexcept {
    const auto doubleBits = std::bit_cast<std::uint64_t>(x);
    const auto sign = static_cast<std::uint32_t>(doubleBits >> kDoubleSignShift);
    const std::uint64_t doubleExponent = (doubleBits >> kDoubleFractionBits) & kDoubleExponentMask;
    if (doubleExponent == kDoubleExponentMask) {
        return Real6Result{Real6{}, kErrorInvalidOperation};
    }
    // Zero, and the subnormals, far below 2^-129.
    if (doubleExponent == 0) {
        return Real6Result{Real6{}, 0};
    }
    const std::uint64_t significand =
        (std::uint64_t{1} << kDoubleFractionBits) |
        (doubleBits & ((std::uint64_t{1} << kDoubleFractionBits) - 1U));
    // The same power of two as the exponent byte of a Real6, whose 40-bit significand is the
    // 53-bit one's top: the 13 bits below decide the rounding.
    const std::int32_t exponent = static_cast<std::int32_t>(doubleExponent) -
                                  static_cast<std::int32_t>(kDoubleExponentBias) +
                                  static_cast<std::int32_t>(kExponentBias);
    return toResult(roundAndPack(exponent, sign, significand, kFractionBitsBelow));
}

}  // namespace trigroups::real6
