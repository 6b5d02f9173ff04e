// parse's fast path, in the manner of fast_float's: a decimal's leading 19 digits w and its
// power of ten q decide the nearest value with 64- and 128-bit integers, a hexfloat's leading
// 16 digits always do. Every step below gives the value's floor at some power of two with 41
// bits or more, exactly, or gives up; roundAndPack then rounds half up, which looks only at
// whether the part below the 40 bits reaches one half, so a floor with one bit more than the
// significand rounds exactly as the value itself does, ties included.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "real6/real6_layout.h"
#include "real6/real6_parse.h"

namespace trigroups::real6::detail {
namespace {

std::uint32_t bitWidth(std::uint64_t x) noexcept {
    return static_cast<std::uint32_t>(std::bit_width(x));
}

std::uint32_t bitWidth(UInt128 x) noexcept {
    const auto high = static_cast<std::uint64_t>(x >> 64U);
    return high != 0 ? 64U + bitWidth(high) : bitWidth(static_cast<std::uint64_t>(x));
}

// The value u * 2^e2 rounded and packed, where u > 0 is the value itself, or its floor at 2^e2
// with at least 41 bits. u is brought to 41 bits first: a floor of a floor is the floor, and
// shifting left is exact for the value itself, the only u that is shorter.
template <typename Unsigned>
BitsResult roundScaled(bool negative, Unsigned u, std::int32_t e2) noexcept {
    constexpr std::uint32_t kWidth = kSignificandBits + 1U;
    const std::uint32_t width = bitWidth(u);
    if (width > kWidth) {
        u >>= width - kWidth;
        e2 += static_cast<std::int32_t>(width - kWidth);
    } else {
        u <<= kWidth - width;
        e2 -= static_cast<std::int32_t>(kWidth - width);
    }
    // u * 2^e2 = significand * 2^(e2 + 1), and a significand read as an integer is the value
    // itself at exponent byte kIntegerSignificandExponent.
    return roundAndPack(e2 + 1 + static_cast<std::int32_t>(kIntegerSignificandExponent),
                        negative ? 1U : 0U, static_cast<std::uint64_t>(u), 1U);
}

// 10^k for the powers that a 64-bit integer holds: 10^19 < 2^64.
constexpr std::int32_t kMostMachinePower = 19;
constexpr std::array<std::uint64_t, kMostMachinePower + 1> kMachinePowersOfTen = [] {
    std::array<std::uint64_t, kMostMachinePower + 1> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10U;
    }
    return powers;
}();

// Clinger's step: w and 10^|q| are machine integers, so the product w * 10^q is exact in 128
// bits, and for q < 0 the quotient floor(w * 2^s / 10^-q), with s chosen to give it 41 or 42
// bits, is the value's exact floor at 2^-s.
BitsResult nearestOfMachinePower(bool negative, std::uint64_t w, std::int32_t q) noexcept {
    if (q >= 0) {
        return roundScaled(negative, UInt128{w} * kMachinePowersOfTen[static_cast<std::size_t>(q)],
                           0);
    }
    const std::uint64_t divisor = kMachinePowersOfTen[static_cast<std::size_t>(-q)];
    // w * 2^s / divisor > 2^(width(w) - 1 + s - width(divisor)) = 2^40; the dividend stays
    // below 2^(41 + width(divisor)) <= 2^105.
    const std::int32_t s = std::max<std::int32_t>(
        0, static_cast<std::int32_t>(kSignificandBits + 1U + bitWidth(divisor) - bitWidth(w)));
    const auto quotient =
        static_cast<std::uint64_t>((UInt128{w} << static_cast<std::uint32_t>(s)) / divisor);
    return roundScaled(negative, quotient, -s);
}

// Eisel and Lemire's step, for the other powers: 10^q as a 128-bit significand P and a binary
// exponent, 10^q = P * 2^exponent exactly for q >= 0 (5^q < 2^128 there, and 10^q = 5^q * 2^q)
// and with P the floor for q < 0. The range is what parse can meet short of the thresholds:
// a 19-digit w beside 10^-58 lies below 2^-129, and 10^38 is the last power below 2^127.
constexpr std::int32_t kLeastPower = -58;
constexpr std::int32_t kMostPower = 38;

struct PowerOfTen {
    UInt128 significand;
    std::int32_t exponent;
    bool exact;
};

// An unsigned integer of 320 bits, least significant limb first, for building the table.
using WideUnsigned = std::array<std::uint64_t, 5>;

constexpr void multiplyByFive(WideUnsigned& x) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : x) {
        const UInt128 product = UInt128{limb} * 5U + carry;
        limb = static_cast<std::uint64_t>(product);
        carry = static_cast<std::uint64_t>(product >> 64U);
    }
}

constexpr void divideByFive(WideUnsigned& x) {
    std::uint64_t remainder = 0;
    for (std::size_t i = x.size(); i-- > 0;) {
        const UInt128 dividend = (UInt128{remainder} << 64U) | x[i];
        x[i] = static_cast<std::uint64_t>(dividend / 5U);
        remainder = static_cast<std::uint64_t>(dividend % 5U);
    }
}

constexpr std::uint32_t wideWidth(const WideUnsigned& x) {
    for (std::size_t i = x.size(); i-- > 0;) {
        if (x[i] != 0) {
            return static_cast<std::uint32_t>(64U * i) +
                   static_cast<std::uint32_t>(std::bit_width(x[i]));
        }
    }
    return 0;
}

// The 128 bits of x from bit `shift` up.
constexpr UInt128 wideBits(const WideUnsigned& x, std::uint32_t shift) {
    UInt128 bits = 0;
    for (std::uint32_t bit = 128; bit-- > 0;) {
        const std::uint32_t at = shift + bit;
        const std::uint64_t set = at < 320U ? (x[at / 64U] >> (at % 64U)) & 1U : 0U;
        bits = (bits << 1U) | set;
    }
    return bits;
}

constexpr std::array<PowerOfTen, kMostPower - kLeastPower + 1> kPowersOfTen = [] {
    std::array<PowerOfTen, kMostPower - kLeastPower + 1> table{};
    // 5^n, and floor(2^319 / 5^n) by repeated division: floor(floor(a / b) / c) = floor(a / bc).
    WideUnsigned fivePower{1};
    WideUnsigned inverse{};
    constexpr std::uint32_t kInverseTop = 319;
    inverse[kInverseTop / 64U] = std::uint64_t{1} << (kInverseTop % 64U);
    for (std::int32_t n = 0; n <= std::max(kMostPower, -kLeastPower); ++n) {
        const std::uint32_t width = wideWidth(fivePower);
        if (n <= kMostPower) {
            // 10^n = 5^n * 2^n, with 5^n moved to the top of 128 bits.
            table[static_cast<std::size_t>(n - kLeastPower)] =
                PowerOfTen{wideBits(fivePower, 0) << (128U - width),
                           n - static_cast<std::int32_t>(128U - width), true};
        }
        if (n >= 1 && -n >= kLeastPower) {
            // 10^-n = 2^-n / 5^n, and floor(2^(127 + width) / 5^n) lies in [2^127, 2^128).
            table[static_cast<std::size_t>(-n - kLeastPower)] =
                PowerOfTen{wideBits(inverse, kInverseTop - 127U - width),
                           -n - 127 - static_cast<std::int32_t>(width), false};
        }
        multiplyByFive(fivePower);
        divideByFive(inverse);
    }
    return table;
}();

constexpr const PowerOfTen& powerOfTen(std::int32_t q) {
    return kPowersOfTen[static_cast<std::size_t>(q - kLeastPower)];
}

// 10^-1 is 0xCCCC...CCCC * 2^-131, 10^38 is 5^38 * 2^38 exactly.
constexpr UInt128 kOneTenth = (UInt128{0xCCCCCCCCCCCCCCCCU} << 64U) | 0xCCCCCCCCCCCCCCCCU;
static_assert(powerOfTen(-1).significand == kOneTenth && powerOfTen(-1).exponent == -131);
static_assert(powerOfTen(0).significand == UInt128{1} << 127U && powerOfTen(0).exponent == -127);
constexpr UInt128 kFiveToThe19 = 19'073'486'328'125U;
static_assert(powerOfTen(38).significand == (kFiveToThe19 * kFiveToThe19) << 39U &&
              powerOfTen(38).exponent == 38 - 39);

// w * 10^q with w normalised to W = w * 2^l in [2^63, 2^64): the 192-bit product Z = W * P is
// the exact scaled value for q >= 0; for q < 0 the exact one lies in [Z, Z + W), so its floor
// at 2^p (41 bits) is Z's unless Z lies less than W below a multiple of 2^p: then, and only
// then, nothing is given. That happens for a value on or next to a point where the 41 bits
// change, and so for every exact tie.
std::optional<BitsResult> nearestOfWidePower(bool negative, std::uint64_t w,
                                             std::int32_t q) noexcept {
    const PowerOfTen& power = powerOfTen(q);
    const auto l = static_cast<std::uint32_t>(std::countl_zero(w));
    const std::uint64_t normalised = w << l;
    // Z = upper * 2^64 + lowest, upper in [2^126, 2^128).
    const auto [upper, lowest] = multiply64By128(normalised, power.significand);
    const std::uint32_t shift = bitWidth(upper) - (kSignificandBits + 1U);
    if (!power.exact) {
        const UInt128 below = (UInt128{1} << shift) - 1U;
        if ((upper & below) == below &&
            lowest > std::numeric_limits<std::uint64_t>::max() - (normalised - 1U)) {
            return std::nullopt;
        }
    }
    // value = W * P * 2^(exponent - l) = floor(Z / 2^(64 + shift)) * 2^(64 + shift + exponent - l)
    return roundScaled(
        negative, static_cast<std::uint64_t>(upper >> shift),
        static_cast<std::int32_t>(64U + shift) + power.exponent - static_cast<std::int32_t>(l));
}

std::optional<BitsResult> nearestOfScaledInteger(bool negative, std::uint64_t w,
                                                 std::int32_t q) noexcept {
    if (q >= -kMostMachinePower && q <= kMostMachinePower) {
        return nearestOfMachinePower(negative, w, q);
    }
    return nearestOfWidePower(negative, w, q);
}

std::optional<BitsResult> nearestOfDecimal(const NumberText& number) noexcept {
    const std::size_t dropped = number.significantDigits > kLeadingDecimalDigits
                                    ? number.significantDigits - kLeadingDecimalDigits
                                    : 0;
    if (const std::optional<BitsResult> beyond = decimalBeyondRange(number)) {
        return beyond;
    }
    const std::int64_t q = number.power + static_cast<std::int64_t>(dropped);
    if (q < kLeastPower || q > kMostPower) {
        return std::nullopt;  // never, within the range
    }
    const auto power = static_cast<std::int32_t>(q);
    const std::optional<BitsResult> lower =
        nearestOfScaledInteger(number.negative, number.leading, power);
    if (!number.droppedNonZero || !lower) {
        return lower;
    }
    // The value lies strictly between w * 10^q and (w + 1) * 10^q (w + 1 <= 10^19 < 2^64), and
    // rounding keeps order: when both round alike, so does the value.
    const std::optional<BitsResult> upper =
        nearestOfScaledInteger(number.negative, number.leading + 1U, power);
    if (!upper || upper->bits != lower->bits || upper->error != lower->error) {
        return std::nullopt;
    }
    return lower;
}

// The leading 16 hexadecimal digits hold the value itself, or, when digits were dropped, its
// floor with 61 bits or more: every hexfloat is decided here.
BitsResult nearestOfHexfloat(const NumberText& number) noexcept {
    const std::size_t dropped = number.significantDigits > kLeadingHexDigits
                                    ? number.significantDigits - kLeadingHexDigits
                                    : 0;
    // The power lies within a million and some thousands of 0, and the dropped digits number
    // at most a thousand.
    const std::int64_t e2 = number.power + 4 * static_cast<std::int64_t>(dropped);
    return roundScaled(number.negative, number.leading, static_cast<std::int32_t>(e2));
}

}  // namespace

std::optional<BitsResult> nearestFast(const NumberText& number) noexcept {
    if (number.hexadecimal) {
        return nearestOfHexfloat(number);
    }
    return nearestOfDecimal(number);
}

}  // namespace trigroups::real6::detail
