// Properties of the six-byte real over many random and edge operands, checked against exact
// values worked out here from each operand's rational form, M * 2^(e - 168).
//
// The full sample density takes millions of operands; the sparse one (the sanitizer build) a
// tenth as many so that the suite stays quick there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "real6/real6.h"
#include "tests/support/real6_exact.h"
#include "tests/support/real6_hex.h"
#include "tests/support/sample_density.h"

namespace trigroups {
namespace {

using Wide = ExactWide;

constexpr std::uint32_t kSamples = kSampleDensely ? 2'000'000 : 200'000;

// ±magnitude × 2^power, exactly.
struct Exact {
    bool negative;
    Wide magnitude;
    std::int32_t power;
};

// Exponent byte 0 means zero, whatever the other bits hold. Otherwise the hidden bit joins the 39
// fraction bits: 1.0 has byte 129 and gives 2^39 × 2^(129 - 168) = 1.
Exact exactOf(Real6 x) {
    const std::uint32_t e = x.bytes[0];
    if (e == 0) {
        return Exact{false, 0, 0};
    }
    return Exact{signBitSet(x), Wide{kExactHiddenBit | fractionBits(x)},
                 static_cast<std::int32_t>(e) - kExactPowerOffset};
}

// The exact value rounded to 40 significant bits, to nearest, a half away from zero; zero
// below the range, error 205 above it.
Real6Result nearest(Exact v) {
    return nearestReal6(v.negative, v.magnitude, 1, v.power);
}

// Non-zero operands whose fractions are often all zeros, all ones or close to either, and
// whose exponents fall where asked.
class OperandSource {
  public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    std::uint32_t below(std::uint32_t limit) {
        return static_cast<std::uint32_t>(random_() % limit);
    }

    // The exponent must be 1 or more, or the result would be zero. Three operands in eight get an
    // edge fraction; the rest keep 39 random bits.
    Real6 make(std::uint32_t exponent, bool negative) {
        std::uint64_t fraction = random_() & kExactFractionMask;
        switch (below(8)) {
            case 0:
                fraction = below(4);
                break;
            case 1:
                fraction = kExactFractionMask - below(4);
                break;
            case 2:
                fraction &= ~std::uint64_t{0xFFFF};  // low bits clear, as for integers
                break;
            default:
                break;
        }
        return real6FromParts(exponent, negative, fraction);
    }

    std::uint32_t exponent() { return 1U + below(255); }

    // An exponent up to `spread` below `from`, at least 1.
    std::uint32_t exponentBelow(std::uint32_t from, std::uint32_t spread) {
        // drop lies between 0 and spread. Comparing before subtracting keeps the unsigned result
        // from wrapping: from 10, a drop of 30 gives 1.
        const std::uint32_t drop = below(spread + 1U);
        return drop >= from ? 1U : from - drop;
    }

    bool coin() { return (random_() & 1U) != 0; }

  private:
    std::mt19937_64 random_;
};

// The count must not be negative: the cast would turn it into a huge shift.
Wide shifted(Wide v, std::int32_t by) {
    return v << static_cast<std::uint32_t>(by);
}

std::uint32_t clampedExponent(std::int32_t e) {
    return static_cast<std::uint32_t>(std::clamp(e, 1, 255));
}

TEST(Real6AddProperty, SameSignSumIsTheExactSumRoundedToNearest) {
    OperandSource source(1);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const bool negative = source.coin();
        const std::uint32_t high = source.exponent();
        const Real6 large = source.make(high, negative);
        // A spread of 45 exceeds the 40 significant bits, so some small operands lie wholly below
        // the last bit of the large one and can matter only to the rounding.
        const Real6 small = source.make(source.exponentBelow(high, 45), negative);
        const Exact x = exactOf(large);
        const Exact y = exactOf(small);
        // Both operands are brought to the lower power, so nothing is lost: the shift is 0 to 45
        // and the sum needs at most 86 bits. Exponents near 255 may overflow, and then both
        // results must carry error 205.
        const Exact sum{negative, shifted(x.magnitude, x.power - y.power) + y.magnitude, y.power};
        ASSERT_EQ(real6::tryAdd(large, small), nearest(sum))
            << ::testing::PrintToString(large) << " + " << ::testing::PrintToString(small);
        ASSERT_EQ(real6::tryAdd(small, large), nearest(sum));
    }
}

TEST(Real6AddProperty, DifferenceIsNearestOrOneUnitFurtherFromZero) {
    // Without dropped alignment bits (exponents at most 8 apart) the difference is the exact
    // one rounded to nearest; with them it may be one unit larger in magnitude.
    OperandSource source(2);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const bool negative = source.coin();
        // 60 to 255. Heavy cancellation needs exponents at most 1 apart, so the lower one is then
        // at least 59, and even a single remaining unit has exponent 59 - 39 = 20. The difference
        // stays in range, which is why error 0 is expected below.
        const std::uint32_t high = 60U + source.below(196);
        const std::uint32_t low = source.exponentBelow(high, 45);
        const Real6 a = source.make(high, negative);
        const Real6 b = source.make(low, negative);
        const Exact x = exactOf(a);
        const Exact y = exactOf(b);
        const Wide aligned = shifted(x.magnitude, x.power - y.power);
        const bool aLarger = aligned >= y.magnitude;
        // The smaller magnitude is taken from the larger, so the result does not drop below zero;
        // the sign flips when b is larger, as 3 - 5 is -(5 - 3).
        const Exact difference{aLarger ? negative : !negative,
                               aLarger ? aligned - y.magnitude : y.magnitude - aligned, y.power};
        const Real6Result expected = nearest(difference);
        const Real6Result result = real6::trySubtract(a, b);
        ASSERT_EQ(result.error, 0);
        const Real6 negatedB = negated(b);
        ASSERT_EQ(real6::tryAdd(a, negatedB), result);
        ASSERT_EQ(real6::tryAdd(negatedB, a), result);
        if (high - low <= 8) {
            ASSERT_EQ(result, expected);
            continue;
        }
        // One unit further: the next value up in magnitude, exponent and fraction as one count.
        ASSERT_EQ(signBitSet(result.value), signBitSet(expected.value));
        const std::uint64_t got = magnitudeCount(result.value);
        const std::uint64_t want = magnitudeCount(expected.value);
        ASSERT_TRUE(got == want || got == want + 1U)
            << ::testing::PrintToString(a) << " - " << ::testing::PrintToString(b);
    }
}

TEST(Real6MultiplyProperty, ProductIsTheExactProductRoundedToNearest) {
    OperandSource source(3);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        // Mostly exponents whose sum stays in range, a quarter at the range ends.
        const std::uint32_t ea = source.exponent();
        // eb lands between 238 - ea and 278 - ea before clamping. The product's exponent is ea +
        // eb - 129 or one more, so 109 to 150, well inside 1 to 255; the other quarter draws from
        // all exponents and can overflow or fall to zero.
        const auto centre = 278 - static_cast<std::int32_t>(ea);
        const std::uint32_t eb =
            source.below(4) == 0
                ? source.exponent()
                : clampedExponent(centre - static_cast<std::int32_t>(source.below(41)));
        const Real6 a = source.make(ea, source.coin());
        const Real6 b = source.make(eb, source.coin());
        const Exact x = exactOf(a);
        const Exact y = exactOf(b);
        const Exact product{x.negative != y.negative, x.magnitude * y.magnitude, x.power + y.power};
        ASSERT_EQ(real6::tryMultiply(a, b), nearest(product))
            << ::testing::PrintToString(a) << " * " << ::testing::PrintToString(b);
    }
}

TEST(Real6DivideProperty, QuotientIsTheExactQuotientRoundedToNearest) {
    OperandSource source(4);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const std::uint32_t ea = source.exponent();
        // eb lies within 20 of ea, so the quotient's exponent, ea - eb + 129 or one less, falls
        // between 108 and 149.
        const auto centre = static_cast<std::int32_t>(ea) + 20;
        const std::uint32_t eb =
            source.below(4) == 0
                ? source.exponent()
                : clampedExponent(centre - static_cast<std::int32_t>(source.below(41)));
        const Real6 a = source.make(ea, source.coin());
        const Real6 b = source.make(eb, source.coin());
        const Exact x = exactOf(a);
        const Exact y = exactOf(b);
        // The floor of the quotient with 80 extra bits rounds as the quotient does: the
        // discarded part is below one unit of it and the half-way test uses whole units.
        const Exact quotient{x.negative != y.negative, (x.magnitude << 80U) / y.magnitude,
                             x.power - y.power - 80};
        // The two magnitudes differ by less than a factor of 2, so the shifted quotient has 80 or
        // 81 bits: 40 to keep and at least 40 more to decide the rounding.
        ASSERT_EQ(real6::tryDivide(a, b), nearest(quotient))
            << ::testing::PrintToString(a) << " / " << ::testing::PrintToString(b);
    }
}

TEST(Real6DivideProperty, IntegerQuotientIsWholeExactlyWhenTheDivisorDivides) {
    std::mt19937_64 random(5);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const auto x = static_cast<std::int32_t>(random() % 2147483647U) + 1;
        // Small divisors divide often; large ones test the wide quotients.
        const std::uint32_t range = (i % 2U == 0) ? 64U : 46341U;
        const auto j = static_cast<std::int32_t>(2U + random() % range);
        const Real6Result q = real6::tryDivide(real6::exactFromInt32(x), real6::exactFromInt32(j));
        ASSERT_EQ(q.error, 0);
        // When j does not divide x, the fraction left is at least 1/j. The quotient is below 2^31
        // / j, so its last kept bit is worth at most 2^-8 / j, and rounding cannot turn it into
        // the whole number.
        const bool whole =
            real6::orderOf(q.value, real6::exactFromInt32(x / j)) == Real6Order::equal;
        ASSERT_EQ(whole, x % j == 0) << x << " / " << j;
        ASSERT_EQ(real6::tryDivide(real6::exactFromInt32(x), real6::exactFromInt32(2)),
                  nearest(Exact{false, static_cast<Wide>(x), -1}))
            << x;
    }
}

// The value scaled by 2^168 as a 296-bit integer in five words, least significant first.
struct Scaled {
    std::uint64_t words[5];
};

Scaled scaledMagnitude(Real6 x) {
    Scaled s{};
    const Exact v = exactOf(x);
    if (v.magnitude == 0) {
        return s;
    }
    // Adding the offset back gives the exponent byte, and the 40 bits are laid down from that
    // position on. For 1.0 the hidden bit lands at 39 + 129 = 168, which is bit 40 of word 2.
    const auto offset = static_cast<std::uint32_t>(v.power + kExactPowerOffset);
    for (std::uint32_t bit = 0; bit < 40U; ++bit) {
        if (((v.magnitude >> bit) & 1U) != 0) {
            const std::uint32_t at = bit + offset;
            s.words[at / 64U] |= std::uint64_t{1} << (at % 64U);
        }
    }
    return s;
}

Real6Order exactOrder(Real6 a, Real6 b) {
    const Exact x = exactOf(a);
    const Exact y = exactOf(b);
    // Zero gets sign 0, so it sorts between the negatives and the positives and equals another
    // zero.
    const int signA = x.magnitude == 0 ? 0 : (x.negative ? -1 : 1);
    const int signB = y.magnitude == 0 ? 0 : (y.negative ? -1 : 1);
    if (signA != signB) {
        return signA < signB ? Real6Order::less : Real6Order::greater;
    }
    const Scaled sa = scaledMagnitude(a);
    const Scaled sb = scaledMagnitude(b);
    for (int w = 4; w >= 0; --w) {
        const auto i = static_cast<std::size_t>(w);
        if (sa.words[i] != sb.words[i]) {
            const bool magnitudeLess = sa.words[i] < sb.words[i];
            // For negatives the larger magnitude is the lesser value: with -1 and -2 magnitudeLess
            // is true, signA > 0 is false, and -1 comes out greater.
            return (magnitudeLess == (signA > 0)) ? Real6Order::less : Real6Order::greater;
        }
    }
    return Real6Order::equal;
}

TEST(Real6CompareProperty, AgreesWithTheExactOrder) {
    OperandSource source(6);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const Real6 a =
            source.below(16) == 0 ? Real6{} : source.make(source.exponent(), source.coin());
        Real6 b;
        switch (source.below(4)) {
            case 0:
                b = source.below(8) == 0 ? Real6{} : source.make(source.exponent(), source.coin());
                break;
            case 1:  // same exponent
                b = source.make(a.bytes[0] == 0 ? 1U : a.bytes[0], source.coin());
                break;
            case 2:  // the same bits but one
                b = a;
                b.bytes[source.below(6)] ^= static_cast<std::uint8_t>(1U << source.below(8));
                // The flip may clear the only set bit of the exponent, as 0x40 to 0, or touch an a
                // that is zero. A plain zero is then used, so no zero with stray bits is compared.
                if (b.bytes[0] == 0) {
                    b = Real6{};
                }
                break;
            default:
                b = a;
                break;
        }
        ASSERT_EQ(real6::orderOf(a, b), exactOrder(a, b))
            << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
    }
}

void expectRoundTrip(std::int32_t n) {
    const Real6 x = real6::exactFromInt32(n);
    // Negated in 64 bits, because -INT32_MIN does not fit in 32. The magnitude needs at most 32 of
    // the 40 significant bits, so the conversion must be exact.
    const Exact v{n < 0, static_cast<Wide>(n < 0 ? -static_cast<std::int64_t>(n) : n), 0};
    ASSERT_EQ((Real6Result{x, 0}), nearest(v)) << n;
    const Int32Result back = real6::tryTrunc(x);
    ASSERT_EQ(back.error, 0) << n;
    ASSERT_EQ(back.value, n);
}

TEST(Real6TruncProperty, FromInt32RoundTripsEvery32BitInteger) {
    // Dense strides over the whole range, then every value within 3 of ±2^k.
    const std::uint32_t stride = kSampleDensely ? 1031U : 10'007U;
    // u is 64 bits wide so that the last step can pass 0xFFFFFFFF and end the loop; in 32 bits it
    // would wrap and go on. The upper half maps to the negative integers, 0x80000000 to INT32_MIN.
    for (std::uint64_t u = 0; u <= 0xFFFFFFFFU; u += stride) {
        expectRoundTrip(static_cast<std::int32_t>(static_cast<std::uint32_t>(u)));
    }
    for (std::uint32_t k = 0; k <= 31U; ++k) {
        const std::int64_t power = std::int64_t{1} << k;
        for (std::int64_t near = power - 3; near <= power + 3; ++near) {
            for (const std::int64_t candidate : {near, -near}) {
                if (candidate >= INT32_MIN && candidate <= INT32_MAX) {
                    expectRoundTrip(static_cast<std::int32_t>(candidate));
                }
            }
        }
    }
}

TEST(Real6TruncProperty, TruncIsTheValueRoundedTowardZero) {
    OperandSource source(7);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        // Exponents 120 to 164 run from values under 2^-8 to values just under 2^36, so the draw
        // covers results of 0, ordinary ones and ones past the 32-bit limit, which is reached at
        // exponent 160.
        const Real6 a = source.make(120U + source.below(45), source.coin());
        const Exact v = exactOf(a);
        const Wide whole = v.power >= 0 ? shifted(v.magnitude, v.power)
                                        : v.magnitude >> static_cast<std::uint32_t>(-v.power);
        const Int32Result result = real6::tryTrunc(a);
        // The negative side reaches one further, 2^31 against 2^31 - 1. The comparison uses the
        // whole part, so -2147483648.5 still truncates to INT32_MIN without an error.
        const Wide limit = v.negative ? Wide{1} << 31U : (Wide{1} << 31U) - 1U;
        if (whole > limit) {
            ASSERT_EQ(result.error, kErrorInvalidOperation) << ::testing::PrintToString(a);
            continue;
        }
        ASSERT_EQ(result.error, 0);
        const auto expected = static_cast<std::int64_t>(whole);
        ASSERT_EQ(result.value, v.negative ? -expected : expected) << ::testing::PrintToString(a);
    }
}

TEST(Real6SqrtProperty, SquaresHaveExactRootsAndNeighboursBracketThem) {
    // 46340 is the last k whose square fits: 46340^2 = 2147395600, while 46341^2 exceeds
    // INT32_MAX.
    for (std::int32_t k = 1; k <= 46340; ++k) {
        const Real6 root = real6::exactFromInt32(k);
        const std::int32_t square = k * k;
        ASSERT_EQ(real6::trySqrt(real6::exactFromInt32(square)), (Real6Result{root, 0})) << k;
        // The root of k^2 - 1 is about 1 / (2k) below k, at least 0.00001, while the last bit near
        // 46340 is worth 2^-24, so the two must differ. At k = 1 this is the root of 0.
        const Real6 below = real6::trySqrt(real6::exactFromInt32(square - 1)).value;
        ASSERT_EQ(real6::orderOf(below, root), Real6Order::less) << k;
        if (square < INT32_MAX) {
            const Real6 above = real6::trySqrt(real6::exactFromInt32(square + 1)).value;
            ASSERT_EQ(real6::orderOf(above, root), Real6Order::greater) << k;
            ASSERT_EQ(real6::orderOf(above, real6::exactFromInt32(k + 1)), Real6Order::less) << k;
        }
    }
}

TEST(Real6SqrtProperty, IntegerRootBoundHoldsForRandomIntegers) {
    std::mt19937_64 random(8);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const auto x = static_cast<std::int32_t>(random() % 2147483647U) + 1;
        std::int64_t k = 0;  // the integer square root, by bisection
        for (std::int64_t bit = std::int64_t{1} << 16; bit != 0; bit >>= 1) {
            // k^2 <= x holds throughout, and a bit is kept only if it still does, which ends with
            // (k + 1)^2 > x: for 10 the 4 fails, 2 and 1 stay, and k = 3. The product needs 64
            // bits, as the first try is already 2^32.
            if ((k + bit) * (k + bit) <= x) {
                k += bit;
            }
        }
        const Real6 r = real6::trySqrt(real6::exactFromInt32(x)).value;
        const Real6Order low =
            real6::orderOf(real6::exactFromInt32(static_cast<std::int32_t>(k)), r);
        // Equality is right only for a perfect square; elsewhere the rounded root must stay
        // strictly between k and k + 1.
        ASSERT_EQ(low, k * k == x ? Real6Order::equal : Real6Order::less) << x;
        ASSERT_EQ(real6::orderOf(real6::exactFromInt32(static_cast<std::int32_t>(k + 1)), r),
                  Real6Order::greater)
            << x;
    }
}

TEST(Real6SqrtProperty, RootIsWithinTwoUnitsOfTheExactRoot) {
    OperandSource source(9);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        const Real6 a = source.make(source.exponent(), false);
        const Real6Result r = real6::trySqrt(a);
        ASSERT_EQ(r.error, 0);
        const Exact x = exactOf(a);
        const Exact y = exactOf(r.value);
        // (My ± 2)^2 × 2^(2 py) brackets Mx × 2^px; both sides scaled to a common power.
        const std::int32_t shift = 2 * y.power - x.power;
        // One side is shifted, and to the left, so no bits are lost. For 1.0 both powers are -39,
        // so shift is -39, and 2^78 stands against 2^39 shifted up by 39.
        const auto side = [&](Wide m) { return shift >= 0 ? shifted(m * m, shift) : m * m; };
        const Wide target = shift >= 0 ? x.magnitude : shifted(x.magnitude, -shift);
        ASSERT_LE(side(y.magnitude - 2U), target) << ::testing::PrintToString(a);
        ASSERT_GE(side(y.magnitude + 2U), target) << ::testing::PrintToString(a);
    }
}

}  // namespace
}  // namespace trigroups
