// toDouble and fromDouble: toDouble against the value worked out in floating point from the
// fields, on every exponent byte; fromDouble against the tests' own exact rounding on doubles
// of every binade, on ties and their neighbours, on both thresholds and on the doubles that are
// no Real6 (NaN, infinities, zeros, subnormals); the two read back into each other, and
// fromDouble as parse gives the double's hexfloat.
#include "trigroups/real6/double.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "tests/support/real6_exact.h"
#include "tests/support/real6_hex.h"
#include "trigroups/real6/text.h"

namespace trigroups {
namespace {

using Limits = std::numeric_limits<double>;

std::uint64_t bitsOf(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

// ±M * 2^(e - 168), from the layout alone.
double valueOfFields(const Real6& x) {
    if (x.bytes[0] == 0) {
        return 0.0;
    }
    const double magnitude = std::ldexp(static_cast<double>(kExactHiddenBit | fractionBits(x)),
                                        x.bytes[0] - kExactPowerOffset);
    return signBitSet(x) ? -magnitude : magnitude;
}

TEST(ToDouble, IsExactOnEveryExponentByte) {
    std::mt19937_64 generator(71);
    for (std::uint32_t exponent = 0; exponent < 256U; ++exponent) {
        for (const bool negative : {false, true}) {
            for (const std::uint64_t fraction :
                 {std::uint64_t{0}, std::uint64_t{1}, kExactFractionMask, generator() >> 25U}) {
                const Real6 value = real6FromParts(exponent, negative, fraction);
                // Bit for bit, so that a zero with junk bits is +0.0.
                ASSERT_EQ(bitsOf(real6::toDouble(value)), bitsOf(valueOfFields(value)))
                    << ::testing::PrintToString(value);
            }
        }
    }
    EXPECT_EQ(real6::toDouble(real6FromHex("FF FF FF FF FF 7F")), 0x1.fffffffffep+126);
    EXPECT_EQ(real6::toDouble(real6FromHex("01 00 00 00 00 80")), -0x1p-128);
}

// The double S * 2^p (S of 53 bits, or fewer for a subnormal) rounded by the tests' own exact
// integers.
Real6Result expectedOf(double x) {
    int power = 0;
    const double fraction = std::frexp(std::fabs(x), &power);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    return nearestReal6(std::signbit(x), significand, 1, power - 53);
}

void expectNearest(double x) {
    ASSERT_EQ(real6::fromDouble(x), expectedOf(x)) << std::hexfloat << x;
}

TEST(FromDouble, IsTheNearestValueOnDoublesOfEveryBinade) {
    std::mt19937_64 generator(73);
    for (std::int32_t binade = -1074; binade <= 1023; ++binade) {
        for (std::uint32_t sample = 0; sample < 16U; ++sample) {
            const double fraction = 1.0 + std::ldexp(static_cast<double>(generator() >> 12U), -52);
            const double x = std::ldexp(fraction, binade);
            expectNearest(sample % 2U == 0 ? x : -x);
        }
    }
}

// Doubles keep 13 bits below a Real6's last place: exactly half of it goes away from zero,
// one double less goes down, one more up.
TEST(FromDouble, RoundsTiesAwayFromZero) {
    std::mt19937_64 generator(79);
    for (std::uint32_t sample = 0; sample < 10'000U; ++sample) {
        const std::uint64_t significand = kExactHiddenBit | (generator() & kExactFractionMask);
        // From near 2^-129 to near 2^127, both thresholds' binades included.
        const std::int32_t power = static_cast<std::int32_t>(generator() % 256U) - 169;
        // In units of half the last place: the value below, the tie, the value above.
        const std::uint64_t below = 2U * significand;
        const double tie = std::ldexp(static_cast<double>(below + 1U), power);
        const Real6Result up = nearestReal6(false, below + 2U, 1, power);
        const Real6Result down = nearestReal6(false, below, 1, power);
        ASSERT_EQ(real6::fromDouble(tie), up) << std::hexfloat << tie;
        ASSERT_EQ(real6::fromDouble(std::nextafter(tie, 0.0)), down) << std::hexfloat << tie;
        ASSERT_EQ(real6::fromDouble(std::nextafter(tie, Limits::infinity())), up);
        ASSERT_EQ(real6::fromDouble(-tie), nearestReal6(true, below + 2U, 1, power))
            << std::hexfloat << tie;
    }
}

TEST(FromDouble, MeetsBothThresholdsAndRefusesNonNumbers) {
    const Real6Result overflow{Real6{}, kErrorRealOverflow};
    const Real6Result invalid{Real6{}, kErrorInvalidOperation};
    const Real6Result zero{Real6{}, 0};
    const Real6Result largest{real6FromHex("FF FF FF FF FF 7F"), 0};
    const Real6Result smallest{real6FromHex("01 00 00 00 00 00"), 0};
    const double overflowFrom = 0x1.ffffffffffp+126;  // (2 - 2^-40) * 2^126
    const double zeroBelow = 0x1.ffffffffffp-129;     // (1 - 2^-41) * 2^-128
    const struct {
        double x;
        Real6Result expected;
    } cases[] = {
        {overflowFrom, overflow},
        {-overflowFrom, overflow},
        {std::nextafter(overflowFrom, 0.0), largest},
        {0x1p+127, overflow},
        {Limits::max(), overflow},
        {-Limits::max(), overflow},
        {zeroBelow, smallest},
        {std::nextafter(zeroBelow, 0.0), zero},
        {-std::nextafter(zeroBelow, 0.0), zero},
        {0x1p-129, zero},
        {Limits::min(), zero},
        {Limits::denorm_min(), zero},
        {-Limits::denorm_min(), zero},
        {std::nextafter(Limits::min(), 0.0), zero},
        {0.0, zero},
        {-0.0, zero},
        {Limits::infinity(), invalid},
        {-Limits::infinity(), invalid},
        {Limits::quiet_NaN(), invalid},
        {-Limits::quiet_NaN(), invalid},
        {Limits::signaling_NaN(), invalid},
        {1.0, Real6Result{real6FromHex("81 00 00 00 00 00"), 0}},
        {0.1, Real6Result{real6FromHex("7D CD CC CC CC 4C"), 0}},
        {-3.0, Real6Result{real6FromHex("82 00 00 00 00 C0"), 0}},
    };
    for (const auto& c : cases) {
        const Real6Result result = real6::fromDouble(c.x);
        EXPECT_EQ(result, c.expected) << std::hexfloat << c.x;
        // Six zero bytes beside an error, and for every zero.
        EXPECT_EQ(result.value, c.expected.value) << std::hexfloat << c.x;
    }
}

TEST(FromDouble, ReadsBackEveryValueAndAgreesWithParse) {
    std::mt19937_64 generator(83);
    for (std::uint32_t sample = 0; sample < 100'000U; ++sample) {
        const Real6 value =
            real6FromParts(1U + sample % 255U, (sample & 2U) != 0, generator() >> 25U);
        ASSERT_EQ(real6::fromDouble(real6::toDouble(value)), (Real6Result{value, 0}))
            << ::testing::PrintToString(value);
        // A double of any bits, or of a binade near the range: C's %a writes it exactly.
        const std::uint64_t bits = generator();
        const double x = sample % 2U == 0
                             ? std::bit_cast<double>(bits)
                             : std::ldexp(static_cast<double>(bits >> 11U),
                                          static_cast<std::int32_t>(bits % 270U) - 188);
        std::array<char, 64> text{};
        static_cast<void>(std::snprintf(text.data(), text.size(), "%a", x));
        const std::optional<Real6Result> parsed = real6::parse(text.data());
        if (std::isfinite(x)) {
            ASSERT_EQ(parsed, real6::fromDouble(x)) << text.data();
        }
    }
}

}  // namespace
}  // namespace trigroups
