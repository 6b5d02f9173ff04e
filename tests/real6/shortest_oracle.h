// The definition of a Real6's shortest decimal, checked with exact integers of their own and
// nothing of the library's texts: a decimal d * 10^j stands for the Real6 M * 2^q
// (q = exponent byte - 168) when it lies in [(4M - 2) * 2^(q-2), (4M + 2) * 2^(q-2)), with
// 4M - 1 below for M = 2^39; it is the shortest when no decimal with fewer significant digits
// lies there, and of those the nearest to the value, an even last digit taking a tie.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "real6/real6.h"
#include "tests/support/real6_exact.h"

namespace trigroups::oracle {

// An unsigned integer of 256 bits. The largest products here, 10^55 * 2^43 against
// 2^48 * 2^169, stay below 2^220.
class Wide {
  public:
    Wide() = default;
    explicit Wide(ExactWide value) {
        limbs_[0] = static_cast<std::uint64_t>(value);
        limbs_[1] = static_cast<std::uint64_t>(value >> 64U);
    }

    Wide times(const Wide& other) const {
        Wide product;
        const std::size_t otherLimbs = other.topLimb() + 1U;
        for (std::size_t i = 0; i < kLimbs; ++i) {
            if (limbs_[i] == 0) {
                continue;
            }
            ExactWide carry = 0;
            for (std::size_t j = 0; j < otherLimbs; ++j) {
                if (i + j >= kLimbs) {
                    std::abort();  // beyond 256 bits: the test's own arithmetic is wrong
                }
                const ExactWide term =
                    ExactWide{limbs_[i]} * other.limbs_[j] + product.limbs_[i + j] + carry;
                product.limbs_[i + j] = static_cast<std::uint64_t>(term);
                carry = term >> 64U;
            }
            if (carry != 0) {
                if (i + otherLimbs >= kLimbs) {
                    std::abort();
                }
                product.limbs_[i + otherLimbs] = static_cast<std::uint64_t>(carry);
            }
        }
        return product;
    }

    Wide timesSmall(std::uint64_t factor) const {
        Wide product;
        ExactWide carry = 0;
        for (std::size_t i = 0; i < kLimbs; ++i) {
            const ExactWide term = ExactWide{limbs_[i]} * factor + carry;
            product.limbs_[i] = static_cast<std::uint64_t>(term);
            carry = term >> 64U;
        }
        if (carry != 0) {
            std::abort();
        }
        return product;
    }

    Wide shiftedLeft(std::uint32_t bits) const {
        Wide shifted;
        const std::uint32_t whole = bits / 64U;
        const std::uint32_t rest = bits % 64U;
        for (std::size_t i = kLimbs; i-- > whole;) {
            std::uint64_t limb = limbs_[i - whole] << rest;
            if (rest != 0 && i > whole) {
                limb |= limbs_[i - whole - 1U] >> (64U - rest);
            }
            shifted.limbs_[i] = limb;
        }
        if (topLimb() + whole >= kLimbs) {
            std::abort();
        }
        return shifted;
    }

    friend int compare(const Wide& a, const Wide& b) {
        for (std::size_t i = kLimbs; i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }

  private:
    static constexpr std::size_t kLimbs = 4;

    // The highest limb in use (0 for zero).
    std::size_t topLimb() const {
        for (std::size_t i = kLimbs; i-- > 0;) {
            if (limbs_[i] != 0) {
                return i;
            }
        }
        return 0;
    }

    std::array<std::uint64_t, kLimbs> limbs_{};
};

inline Wide powerOfTen(std::uint32_t exponent) {
    static const std::array<Wide, 60> kPowers = [] {
        std::array<Wide, 60> powers;
        powers[0] = Wide(1);
        for (std::size_t i = 1; i < powers.size(); ++i) {
            powers[i] = powers[i - 1].times(Wide(10));
        }
        return powers;
    }();
    return kPowers.at(exponent);
}

// The sign of a * 10^tensA * 2^twosA - b * 10^tensB * 2^twosB, exactly.
inline int compareProducts(Wide a, std::int32_t tensA, std::int32_t twosA, Wide b,
                           std::int32_t tensB, std::int32_t twosB) {
    const std::int32_t tens = tensA - tensB;
    const std::int32_t twos = twosA - twosB;
    if (tens >= 0) {
        a = a.times(powerOfTen(static_cast<std::uint32_t>(tens)));
    } else {
        b = b.times(powerOfTen(static_cast<std::uint32_t>(-tens)));
    }
    if (twos >= 0) {
        a = a.shiftedLeft(static_cast<std::uint32_t>(twos));
    } else {
        b = b.shiftedLeft(static_cast<std::uint32_t>(-twos));
    }
    return compare(a, b);
}

// Compares decimals x * 10^tens with dyadics n * 2^twos for one pair (tens, twos), as
// x * left against n * right with the two factors made once.
class DecimalAgainstDyadic {
  public:
    DecimalAgainstDyadic(std::int32_t tens, std::int32_t twos) {
        if (tens >= 0) {
            left_ = powerOfTen(static_cast<std::uint32_t>(tens));
        } else {
            right_ = powerOfTen(static_cast<std::uint32_t>(-tens));
        }
        if (twos >= 0) {
            right_ = right_.shiftedLeft(static_cast<std::uint32_t>(twos));
        } else {
            left_ = left_.shiftedLeft(static_cast<std::uint32_t>(-twos));
        }
    }

    // The sign of x * 10^tens - n * 2^twos.
    int sign(std::uint64_t x, std::uint64_t n) const {
        return compare(left_.timesSmall(x), right_.timesSmall(n));
    }

  private:
    Wide left_{1};
    Wide right_{1};
};

// The sign of digits * 10^tens - n * 2^twos.
inline int compareDecimalWithDyadic(std::uint64_t digits, std::int32_t tens, std::uint64_t n,
                                    std::int32_t twos) {
    return DecimalAgainstDyadic(tens, twos).sign(digits, n);
}

struct Interval {
    std::uint64_t low;   // included
    std::uint64_t high;  // not included
    std::int32_t twos;   // both in units of 2^twos
    std::uint64_t significand;
    std::int32_t power;  // the value is significand * 2^power
};

inline Interval intervalOf(const Real6& value) {
    const std::uint64_t significand = kExactHiddenBit | fractionBits(value);
    const std::int32_t power = static_cast<std::int32_t>(value.bytes[0]) - kExactPowerOffset;
    const std::uint64_t below = significand == kExactHiddenBit ? 1U : 2U;
    return Interval{4U * significand - below, 4U * significand + 2U, power - 2, significand, power};
}

// Empty when digits * 10^tens (digits without a trailing zero) is the shortest decimal of the
// value's magnitude (its exponent byte not 0), else what is wrong. Every decimal compared is
// some x * 10^tens and every bound some n * 2^(q - 2), so one pair of factors serves them all.
inline std::string shortestProblem(const Real6& value, std::uint64_t digits, std::int32_t tens) {
    if (digits == 0 || digits % 10U == 0) {
        return "digits " + std::to_string(digits) + " end in a zero";
    }
    const Interval interval = intervalOf(value);
    const DecimalAgainstDyadic against(tens, interval.twos);
    const auto atLeastLow = [&](std::uint64_t x) { return against.sign(x, interval.low) >= 0; };
    const auto belowHigh = [&](std::uint64_t x) { return against.sign(x, interval.high) < 0; };
    if (!atLeastLow(digits) || !belowHigh(digits)) {
        return "does not read back to the same bytes";
    }
    // A decimal with fewer digits that reads back would be a multiple of 10^(tens + 1), or else
    // the power of ten between it and this one would be. The interval holds this decimal, so
    // it would hold one of the two multiples around it: the one below (nearer than the low
    // end) or the one above (below the high end).
    const std::uint64_t tensBelow = 10U * (digits / 10U);
    if (atLeastLow(tensBelow) || belowHigh(tensBelow + 10U)) {
        return "a decimal with fewer digits reads back to the same bytes";
    }
    // Of the same length, the neighbours that read back lie no nearer: the value stays on this
    // side of the midpoint to each (compared at twice the scale: 2x +- 1 against 4M * 2^-1).
    const DecimalAgainstDyadic halves(tens, interval.power + 1);
    const bool even = digits % 2U == 0;
    if (belowHigh(digits + 1U)) {
        const int side = halves.sign(2U * digits + 1U, interval.significand);
        if (side < 0 || (side == 0 && !even)) {
            return "the decimal one unit above is nearer";
        }
    }
    if (atLeastLow(digits - 1U)) {
        const int side = halves.sign(2U * digits - 1U, interval.significand);
        if (side > 0 || (side == 0 && !even)) {
            return "the decimal one unit below is nearer";
        }
    }
    return {};
}

}  // namespace trigroups::oracle
