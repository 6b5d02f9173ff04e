// The core operations and the decimal text agree, byte for byte and error for error, with the
// slow reference in tests/support over sampled operands: random bit patterns, every exponent
// gap that matters, near-cancellation, values near powers of two and ten, integers, zeros with
// junk bits and the ends of the range.
//
// The full sample density takes millions of operands; the sparse one (the sanitizer build) a
// tenth as many so that the suite stays quick there.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "real6/real6.h"
#include "real6/real6_output.h"
#include "tests/support/real6_exact.h"
#include "tests/support/real6_hex.h"
#include "tests/support/real6_reference.h"
#include "tests/support/sample_density.h"

namespace trigroups {
namespace {

// Draws operands, puts the same bytes through the core operation and the reference, and stops a
// test at its first difference. Each test owns a Sampler with its own seed, so tests do not affect
// one another's operands; within a test every draw moves the one generator, so adding or removing
// a draw changes the operands after it. The functions built on Sampler steer operands toward
// rounding, cancellation and the ends of the range. fromReference gives the reference's outcome
// the type the core returns, so value and error are compared together.
constexpr std::uint32_t kDensity = kSampleDensely ? 10 : 1;

Real6Result fromReference(const reference::RealOutcome& r) {
    return Real6Result{Real6{r.bytes}, r.error};
}

std::string hex(const Real6& x) {
    return ::testing::PrintToString(x);
}

// Sampled operands of the kinds where a fault shows.
class Sampler {
  public:
    explicit Sampler(std::uint64_t seed) : random_(seed) {}

    // Gives 0 to limit - 1. The limit must not be 0, as the remainder would then be undefined.
    std::uint32_t below(std::uint32_t limit) {
        return static_cast<std::uint32_t>(random_() % limit);
    }
    bool coin() { return (random_() & 1U) != 0; }

    // Often all zeros, all ones or close to either, or with the low bits clear.
    std::uint64_t fraction() {
        const std::uint64_t raw = random_() & kExactFractionMask;
        // Half of the draws keep raw as it is; the four special kinds share the other half evenly.
        switch (below(8)) {
            case 0:
                return below(4);
            case 1:
                return kExactFractionMask - below(4);
            case 2:
                // Clears 20 bits and leaves 19. With the hidden bit that makes 20 significant
                // bits, so the product of two such values fits the 40-bit significand exactly.
                return raw & ~std::uint64_t{0xFFFFF};
            case 3:
                return raw | 0xFFFFFU;
            default:
                return raw;
        }
    }

    Real6 withExponent(std::uint32_t exponent) {
        // Both arguments draw from the same generator, and the language leaves their order open,
        // so one seed can give different operands under different compilers.
        return real6FromParts(exponent, coin(), fraction());
    }

    Real6 bitPattern() {
        Real6 x;
        const std::uint64_t bits = random_();
        for (std::size_t i = 0; i < 6; ++i) {
            // Byte 0, the exponent, comes from the lowest byte of the draw, so about one pattern
            // in 256 is a zero.
            x.bytes[i] = static_cast<std::uint8_t>(bits >> (8U * i));
        }
        return x;
    }

    // Exponent byte 0 with any other bits.
    Real6 junkZero() {
        Real6 x = bitPattern();
        x.bytes[0] = 0;
        return x;
    }

    Real6 extreme() {
        static constexpr std::array<std::uint32_t, 6> kExponents = {1, 2, 3, 253, 254, 255};
        return withExponent(kExponents[below(kExponents.size())]);
    }

    // A whole number of 1 to 40 bits, exact.
    Real6 integer() {
        const std::uint32_t length = 1U + below(40);
        // Forcing the top bit on gives the number exactly length bits. For 5 the length is 3 and
        // the exponent byte 131; 5 << 37 puts the leading 1 at bit 39, where the mask removes it
        // as the hidden bit, and what remains reads as 1.25 * 2^2.
        const std::uint64_t top = std::uint64_t{1} << (length - 1U);
        const std::uint64_t value = top | (random_() & (top - 1U));
        return real6FromParts(128U + length, coin(),
                              (value << (40U - length)) & kExactFractionMask);
    }

    // Within a few units of 10^n for n in -38..38.
    Real6 nearPowerOfTen() {
        const auto n = static_cast<std::int32_t>(below(77)) - 38;
        // The outcome's error can be left out: 10^38 is below the upper limit of about 1.7 *
        // 10^38, and 10^-38 is above the smallest magnitude, about 2.9 * 10^-39.
        const Real6 power{reference::scaleByPowerOfTen(reference::fromInt32(1), n).bytes};
        // The count holds exponent byte and fraction as one integer, so one step is the next
        // magnitude even across a power of two. The shift here is -4 to 4.
        const std::uint64_t count = magnitudeCount(power) + below(9) - 4U;
        return fromMagnitudeCount(count, coin());
    }

    Real6 operand() {
        // Five special kinds take an eighth of the draws each; the other three eighths have a
        // random nonzero exponent byte.
        switch (below(8)) {
            case 0:
                return bitPattern();
            case 1:
                return junkZero();
            case 2:
                return extreme();
            case 3:
                return integer();
            case 4:
                return nearPowerOfTen();
            default:
                return withExponent(1U + below(255));
        }
    }

    // A value a few units away from x in magnitude, across exponent bytes too.
    Real6 neighbour(const Real6& x) {
        const std::uint64_t count = magnitudeCount(x);
        // These bounds are the counts with exponent byte 1 to 255. One step below the lowest would
        // have exponent byte 0 and so be a zero; one step above the highest would not fit the
        // byte.
        const std::uint64_t lowest = std::uint64_t{1} << 39U;
        const std::uint64_t highest = (std::uint64_t{256} << 39U) - 1U;
        std::uint64_t moved = count + below(17) - 8U;
        // The shift is -8 to 8 with 0 included, so the result can be x itself. A count that wraps
        // below 0 becomes huge and is caught by the upper bound.
        if (moved < lowest || moved > highest) {
            moved = count;
        }
        return fromMagnitudeCount(moved, signBitSet(x));
    }

  private:
    std::mt19937_64 random_;
};

struct Pair {
    Real6 a;
    Real6 b;
};

// Operand pairs for addition and subtraction.
Pair sumOperands(Sampler& sampler) {
    switch (sampler.below(6)) {
        case 0:
            return Pair{sampler.operand(), sampler.operand()};
        case 1:
        case 2: {  // exponent bytes 0 to 45 apart
            // Significands have 40 bits, so around a gap of 40 the smaller operand drops below the
            // last bit of the larger one and can matter only through rounding. Gaps up to 45 cover
            // both sides of that point.
            const std::uint32_t gap = sampler.below(46);
            // This runs from gap + 1 to 255, so high - gap is at least 1 and neither operand is a
            // zero.
            const std::uint32_t high = gap + 1U + sampler.below(255U - gap);
            return Pair{sampler.withExponent(high), sampler.withExponent(high - gap)};
        }
        case 3: {  // near-cancellation: neighbours, in either sign combination
            const Real6 a = sampler.withExponent(1U + sampler.below(255));
            Real6 b = sampler.neighbour(a);
            return Pair{a, sampler.coin() ? negated(b) : b};
        }
        case 4: {  // just below and just above a power of two
            const std::uint32_t high = 2U + sampler.below(254);
            // The deepest cancellation between different exponent bytes: when a is 2^k and b is
            // one unit below it, the magnitudes differ by 2^(k - 40), and the result must be
            // shifted 40 places to bring its leading bit back up.
            const Real6 a = real6FromParts(high, sampler.coin(), sampler.below(4));
            const Real6 b =
                real6FromParts(high - 1U, sampler.coin(), kExactFractionMask - sampler.below(4));
            return Pair{a, b};
        }
        default:
            return Pair{sampler.integer(), sampler.integer()};
    }
}

// Operand pairs for multiplication and division, their exponents mostly chosen so that the
// result lies near either end of the range.
Pair scalingOperands(Sampler& sampler, bool forDivide) {
    if (sampler.below(3) == 0) {
        return Pair{sampler.operand(), sampler.operand()};
    }
    const std::uint32_t ea = 1U + sampler.below(255);
    // Results near either end of the range, or in its middle.
    std::int32_t target = 0;
    // Exponent bytes have a bias of 129. A product's byte is ea + eb - 129 or one more, so the
    // three targets aim at 0, 255 and 129. A quotient's byte is ea - eb + 129 or one less, so they
    // aim at 1, 255 and 129. With ea 100, a product near the lower end needs eb near 29.
    switch (sampler.below(3)) {
        case 0:
            target = forDivide ? static_cast<std::int32_t>(ea) + 128
                               : 129 - static_cast<std::int32_t>(ea);
            break;
        case 1:
            target = forDivide ? static_cast<std::int32_t>(ea) - 126
                               : 384 - static_cast<std::int32_t>(ea);
            break;
        default:
            target =
                forDivide ? static_cast<std::int32_t>(ea) : 258 - static_cast<std::int32_t>(ea);
            break;
    }
    // A spread of -2 to 2 puts results on both sides of the end aimed at.
    target += static_cast<std::int32_t>(sampler.below(5)) - 2;
    // Some targets cannot be reached: a product with ea 200 would need eb -71 for the lower end.
    // The clamp keeps b a nonzero value with a one-byte exponent, and the result then lies further
    // inside the range.
    const auto eb = static_cast<std::uint32_t>(target < 1 ? 1 : (target > 255 ? 255 : target));
    // An integer brings its own exponent byte, so these pairs usually miss the target worked out
    // from ea.
    const Real6 a = sampler.below(4) == 0 ? sampler.integer() : sampler.withExponent(ea);
    Real6 b = sampler.withExponent(eb);
    if (a.bytes[0] != 0 && sampler.below(4) == 0) {
        // Significands equal or nearly: the quotient's two cases meet there.
        b = sampler.neighbour(
            real6FromParts(eb, sampler.coin(), magnitudeCount(a) & kExactFractionMask));
    }
    return Pair{a, b};
}

TEST(Real6MatchesReference, AddAndSubtract) {
    Sampler sampler(11);
    for (std::uint32_t i = 0; i < 100'000U * kDensity; ++i) {
        const Pair p = sumOperands(sampler);
        // Several kinds of pair put the larger exponent first, so the swapped pair is needed to
        // reach the other order, and with it b - a.
        for (const Pair& q : {p, Pair{p.b, p.a}}) {
            ASSERT_EQ(real6::tryAdd(q.a, q.b), fromReference(reference::add(q.a.bytes, q.b.bytes)))
                << hex(q.a) << " + " << hex(q.b);
            ASSERT_EQ(real6::trySubtract(q.a, q.b),
                      fromReference(reference::subtract(q.a.bytes, q.b.bytes)))
                << hex(q.a) << " - " << hex(q.b);
        }
    }
}

TEST(Real6MatchesReference, Multiply) {
    Sampler sampler(12);
    for (std::uint32_t i = 0; i < 100'000U * kDensity; ++i) {
        const Pair p = scalingOperands(sampler, false);
        ASSERT_EQ(real6::tryMultiply(p.a, p.b),
                  fromReference(reference::multiply(p.a.bytes, p.b.bytes)))
            << hex(p.a) << " * " << hex(p.b);
    }
}

TEST(Real6MatchesReference, Divide) {
    Sampler sampler(13);
    for (std::uint32_t i = 0; i < 100'000U * kDensity; ++i) {
        const Pair p = scalingOperands(sampler, true);
        // The unsteered third of the pairs can have a zero divisor, junk bits included, so the
        // error for that is compared too.
        ASSERT_EQ(real6::tryDivide(p.a, p.b),
                  fromReference(reference::divide(p.a.bytes, p.b.bytes)))
            << hex(p.a) << " / " << hex(p.b);
    }
}

TEST(Real6MatchesReference, Compare) {
    Sampler sampler(14);
    for (std::uint32_t i = 0; i < 100'000U * kDensity; ++i) {
        const Real6 a = sampler.operand();
        Real6 b;
        switch (sampler.below(4)) {
            case 0:
                b = sampler.operand();
                break;
            case 1:
                // A zero is paired with another zero whose junk bits differ. Its neighbour would
                // mostly fall outside the range of counts and come back as the same bytes.
                b = a.bytes[0] == 0 ? sampler.junkZero() : sampler.neighbour(a);
                break;
            case 2:
                b = sampler.coin() ? negated(a) : a;
                break;
            default:
                // With equal exponent bytes, the sign and the fraction are left to decide the
                // order.
                b = sampler.withExponent(a.bytes[0]);
                break;
        }
        // The comparison is on numbers, so the values behind orderOf's result must stay those that
        // the reference returns.
        ASSERT_EQ(static_cast<std::int32_t>(real6::orderOf(a, b)),
                  reference::compare(a.bytes, b.bytes))
            << hex(a) << " vs " << hex(b);
    }
}

TEST(Real6MatchesReference, FromInt32AndTrunc) {
    Sampler sampler(15);
    for (std::uint32_t i = 0; i < 100'000U * kDensity; ++i) {
        const std::uint32_t length = sampler.below(33);
        const std::uint64_t bits = (std::uint64_t{sampler.below(0xFFFFFFFFU)} << 1U) | 1U;
        // Keeps at most the top length bits of a 33-bit number, so small and large magnitudes come
        // up equally often: length 8 gives 0 to 255, length 32 the full unsigned range.
        const auto raw = static_cast<std::uint32_t>(length == 0 ? 0U : bits >> (33U - length));
        // Negating while unsigned wraps instead of overflowing, so a raw value of 0x80000000 can
        // stand for the lowest 32-bit integer.
        const auto n = static_cast<std::int32_t>(sampler.coin() ? 0U - raw : raw);
        ASSERT_EQ(real6::exactFromInt32(n).bytes, reference::fromInt32(n)) << n;

        // Around the 32-bit range mostly, anywhere sometimes.
        const Real6 a = sampler.below(4) == 0 ? sampler.operand()
                                              : sampler.withExponent(120U + sampler.below(45));
        // Exponent bytes 120 to 164 run from 2^-9, where truncation gives 0, to beyond 2^35. Byte
        // 160 begins at 2^31, the first magnitude too large for a positive result.
        const Int32Result got = real6::tryTrunc(a);
        const reference::IntOutcome want = reference::trunc(a.bytes);
        ASSERT_EQ(got.error, want.error) << hex(a);
        // The value is compared after an error as well, so what tryTrunc returns beside an error
        // is part of the agreement.
        ASSERT_EQ(got.value, want.value) << hex(a);
    }
}

::testing::AssertionResult sqrtMatches(const Real6& a) {
    // Returning a result instead of asserting here lets the caller's ASSERT_TRUE end the whole
    // test; a fatal assertion in a helper would leave just the helper.
    const Real6Result got = real6::trySqrt(a);
    const Real6Result want = fromReference(reference::sqrt(a.bytes));
    if (got == want) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "sqrt " << hex(a) << " gives " << ::testing::PrintToString(got) << ", the reference "
           << ::testing::PrintToString(want);
}

TEST(Real6MatchesReference, SqrtOfEveryExponent) {
    Sampler sampler(16);
    for (std::uint32_t exponent = 0; exponent <= 255U; ++exponent) {
        for (std::uint32_t i = 0; i < 2'000U * kDensity; ++i) {
            Real6 a = sampler.withExponent(exponent);
            if (exponent == 0) {
                a = sampler.junkZero();
            } else if (i % 8U != 0) {
                // Clears the sign bit in seven samples of eight, so that most of them have a real
                // root. The eighth keeps its random sign, which brings in negative operands too.
                a.bytes[5] = static_cast<std::uint8_t>(a.bytes[5] & 0x7FU);
            }
            ASSERT_TRUE(sqrtMatches(a));
        }
    }
}

TEST(Real6MatchesReference, SqrtOfIntegers) {
    // Every integer up to a bound, then integers of every bit length below 2^31.
    const auto dense = static_cast<std::int32_t>(20'000U * kDensity);
    for (std::int32_t n = 1; n <= dense; ++n) {
        ASSERT_TRUE(sqrtMatches(real6::exactFromInt32(n)));
    }
    Sampler sampler(17);
    for (std::uint32_t i = 0; i < 50'000U * kDensity; ++i) {
        const std::uint32_t length = 1U + sampler.below(31);
        const std::uint32_t top = 1U << (length - 1U);
        // The top bit fixes the length, and with at most 31 bits the number stays positive as a
        // signed integer.
        const auto n = static_cast<std::int32_t>(top | (sampler.below(0x7FFFFFFFU) & (top - 1U)));
        ASSERT_TRUE(sqrtMatches(real6::exactFromInt32(n)));
    }
}

TEST(Real6MatchesReference, ScalingByPowersOfTen) {
    // The table is compared first, so a wrong entry is reported by its own index before any scaled
    // value is looked at.
    for (std::uint32_t k = 0; k < real6::kPowersOfTenCount; ++k) {
        ASSERT_EQ(real6::powersOfTen[k].bytes, reference::powerOfTenEntry(k)) << k;
    }
    Sampler sampler(18);
    for (std::uint32_t i = 0; i < 20'000U * kDensity; ++i) {
        const Real6 x = sampler.operand();
        // From -40 to 40, a little past the powers of ten that the format can hold, so scaling
        // fails at the upper end for some operands and not for others.
        const auto n = static_cast<std::int32_t>(sampler.below(81)) - 40;
        const std::optional<Real6> got = real6::scaleByPowerOfTen(x, n);
        const reference::RealOutcome want = reference::scaleByPowerOfTen(x.bytes, n);
        ASSERT_EQ(got.has_value(), want.error == 0) << hex(x) << " * 10^" << n;
        // An empty result must match an error in the reference, and then there are no bytes to
        // compare.
        if (got.has_value()) {
            ASSERT_EQ(got->bytes, want.bytes) << hex(x) << " * 10^" << n;
        }
    }
}

// Values whose decimal text is delicate: whole numbers (the program's sums), values near
// powers of ten and near ties in the deciding digit, and anything else.
Real6 decimalOperand(Sampler& sampler) {
    switch (sampler.below(4)) {
        case 0:
            return sampler.integer();
        case 1: {  // near a whole number of twelve digits, below 2^40, whose last digit is 5
            // The largest value this leads to is 1,089,999,999,015, below 2^40 =
            // 1,099,511,627,776. The length is therefore at most 40 and the shift further down
            // never has a negative count.
            const std::uint64_t base =
                10'000'000'000U + std::uint64_t{sampler.below(1'000'000'000U)} * 99U;
            const std::uint64_t value = base * 10U + 5U;
            std::uint32_t length = 0;
            while ((value >> length) != 0) {
                ++length;
            }
            // The smallest base gives a number of 37 bits, where one unit is 1/8 and the neighbour
            // lies within 1 of it. At 40 bits a unit is 1 and the neighbour lies within 8.
            return sampler.neighbour(real6FromParts(
                128U + length, sampler.coin(), (value << (40U - length)) & kExactFractionMask));
        }
        case 2:
            return sampler.nearPowerOfTen();
        default:
            return sampler.operand();
    }
}

// "123456789012e-3" for the digits 1, 2, ... 2 and the decimal exponent -3.
std::string digitText(const std::array<std::uint8_t, 12>& digits, std::int32_t exponent) {
    // The digits are numbers from 0 to 9, not characters. There are twelve of them each time, so
    // two texts are equal just when all digits and the exponent are.
    std::string text;
    for (const std::uint8_t digit : digits) {
        text += static_cast<char>('0' + digit);
    }
    return text + "e" + std::to_string(exponent);
}

TEST(Real6MatchesReference, RealDigits) {
    Sampler sampler(19);
    for (std::uint32_t i = 0; i < 50'000U * kDensity; ++i) {
        const Real6 x = sampler.below(2) == 0 ? decimalOperand(sampler)
                                              : sampler.withExponent(1U + sampler.below(255));
        const real6::Real6Digits got = real6::realDigits(x);
        const reference::Digits want = reference::realDigits(x.bytes);
        ASSERT_EQ(digitText(got.digits, got.exponent), digitText(want.digits, want.exponent))
            << hex(x);
    }
}

// Just the first length bytes are text; whatever the buffer holds after them stays out of the
// comparison.
std::string textOf(const real6::Real6Text& text) {
    return std::string(text.bytes.begin(), text.bytes.begin() + text.length);
}

TEST(Real6MatchesReference, FormatWithEveryDecimalsCount) {
    Sampler sampler(20);
    for (std::uint32_t i = 0; i < 4'000U * kDensity; ++i) {
        const Real6 x = decimalOperand(sampler);
        // The same operand goes through all 25 counts, negative ones included, so a failure at one
        // count can be set against its neighbours.
        for (std::int16_t decimals = -12; decimals <= 12; ++decimals) {
            ASSERT_EQ(textOf(real6::formatReal6(x, decimals)),
                      reference::formatReal6(x.bytes, decimals))
                << hex(x) << " with " << decimals << " decimals";
        }
    }
}

TEST(Real6MatchesReference, FormatAsTheProgramWritesItsAnswer) {
    for (std::int16_t width = -3; width <= 30; ++width) {
        for (std::int16_t decimals = -3; decimals <= 3; ++decimals) {
            ASSERT_EQ(real6::decimalsForField(width, decimals),
                      reference::fieldDecimals(width, decimals))
                << width << ":" << decimals;
        }
    }
    // Each side works out the count for width 1 and decimals 0 by its own rule, so the loop below
    // checks that rule and the formatting together.
    const std::int16_t decimals = real6::decimalsForField(1, 0);
    Sampler sampler(21);
    for (std::uint32_t i = 0; i < 50'000U * kDensity; ++i) {
        const Real6 x = decimalOperand(sampler);
        ASSERT_EQ(textOf(real6::formatReal6(x, decimals)),
                  reference::formatReal6(x.bytes, reference::fieldDecimals(1, 0)))
            << hex(x);
    }
}

}  // namespace
}  // namespace trigroups
