// The exact text and parse against decimal arithmetic done here on digit strings: toExact
// writes the exact value of every sampled pattern, parse gives each such text back unchanged,
// and for sampled decimals parse lies between the midpoints around its result (an exact
// midpoint going away from zero), with error 205 and zero past the two thresholds.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "tests/real6/dyadic_decimal.h"
#include "tests/support/real6_exact.h"
#include "tests/support/real6_hex.h"
#include "tests/support/sample_density.h"
#include "trigroups/real6/text.h"

namespace trigroups {
namespace {

// Holds toExact and parse to answers worked out on decimal digit strings, so no floating-point
// rounding enters the check. The round trip builds its expected text from a significand and a
// power of two. The other tests hand each text to expectNearestBetweenMidpoints, which takes
// parse's own result and asks whether the text lies in the interval belonging to it. The seeds are
// fixed, so a failing sample comes back on the next run.
constexpr std::uint32_t kSamples = kSampleDensely ? 20'000 : 2'000;

// The lead decides first, then the digit strings. A prefix compares as less than the longer
// string, which suits digits lined up at the same lead: 5 comes before 51. Callers take off the
// sign beforehand.
std::int32_t compareMagnitudes(std::string_view a, std::string_view b) {
    const Magnitude x = magnitudeOf(a);
    const Magnitude y = magnitudeOf(b);
    if (x.lead != y.lead) {
        return x.lead < y.lead ? -1 : 1;
    }
    const std::int32_t order = x.digits.compare(y.digits);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// parse of a text that must be a number.
Real6Result parsed(const std::string& text) {
    // A fatal assertion cannot be used in a function that returns a value. The fallback error
    // 0xFFFF is neither 0 nor an overflow, so the caller's own check fails as well.
    const std::optional<Real6Result> result = real6::parse(text);
    EXPECT_TRUE(result.has_value()) << text;
    return result.value_or(Real6Result{Real6{}, 0xFFFF});
}

TEST(ExactParse, EveryExactTextIsTheValueAndParsesBack) {
    std::mt19937_64 generator(11);
    for (std::uint32_t sample = 0; sample < kSamples; ++sample) {
        const auto exponent = static_cast<std::uint8_t>(1U + sample % 255U);
        // Every seventh sample takes an end of the fraction's range: sample 0 a power of two,
        // sample 7 the all-ones fraction just below the next one.
        const std::uint64_t fraction = sample % 7U == 0
                                           ? (sample % 2U == 0 ? 0 : kExactHiddenBit - 1U)
                                           : generator() & (kExactHiddenBit - 1U);
        const bool negative = (generator() & 1U) != 0;
        const Real6 value = real6FromParts(exponent, negative, fraction);
        const std::string text = real6::toExact(value);
        // The significand counts units of 2^(exponent - 168): exponent 129 with fraction 0 is 2^39
        // * 2^-39, which is 1.
        std::string expected =
            dyadicDecimal(kExactHiddenBit + fraction, static_cast<std::int32_t>(exponent) - 168);
        if (negative) {
            expected.insert(expected.begin(), '-');
        }
        ASSERT_EQ(text, expected) << ::testing::PrintToString(value);
        ASSERT_EQ(parsed(text), (Real6Result{value, 0})) << text;
    }
}

// (2 - 2^-40) * 2^126 and (1 - 2^-41) * 2^-128: from here on parse overflows or gives zero.
const std::string kOverflowMidpoint = dyadicDecimal(2U * (2U * kExactHiddenBit - 1U) + 1U, 86);
// In units of 2^-169 the smallest magnitude, 2^-128, is 2^41, and this is one unit below it.
const std::string kZeroMidpoint = dyadicDecimal(4U * kExactHiddenBit - 1U, -169);

void expectNearestBetweenMidpoints(const std::string& decimal) {
    const bool negative = decimal.front() == '-';
    const std::string magnitude = negative ? decimal.substr(1) : decimal;
    const Real6Result result = parsed(decimal);
    const std::string shown = ::testing::PrintToString(result);
    if (result.error != 0) {
        EXPECT_EQ(result.error, kErrorRealOverflow) << decimal;
        EXPECT_GE(compareMagnitudes(magnitude, kOverflowMidpoint), 0) << decimal;
        return;
    }
    const Real6 value = result.value;
    if (value.bytes[0] == 0) {
        EXPECT_EQ(value, Real6{}) << decimal;
        EXPECT_LT(compareMagnitudes(magnitude, kZeroMidpoint), 0) << decimal;
        return;
    }
    EXPECT_EQ(signBitSet(value), negative) << decimal;
    EXPECT_LT(compareMagnitudes(magnitude, kOverflowMidpoint), 0) << decimal;
    // The interval includes its lower end but not its upper one, since a midpoint belongs to the
    // larger magnitude: 2^40 + 1 must give 2^40 + 2, not 2^40.
    const Midpoints around = midpointsAround(value.bytes[0], kExactHiddenBit + fractionBits(value));
    EXPECT_GE(compareMagnitudes(magnitude, around.below), 0) << decimal << " gives " << shown;
    EXPECT_LT(compareMagnitudes(magnitude, around.above), 0) << decimal << " gives " << shown;
}

TEST(ExactParse, RandomDecimalsRoundToTheNearestValue) {
    std::mt19937_64 generator(29);
    for (std::uint32_t sample = 0; sample < kSamples; ++sample) {
        std::string digits;
        const std::uint64_t length = 1U + generator() % 30U;
        for (std::uint64_t i = 0; i < length; ++i) {
            digits += static_cast<char>('0' + generator() % 10U);
        }
        const std::uint64_t point = generator() % (length + 1U);
        // With digits 12345, point 3 gives 123.45 and point 5 gives 12345; point 0 keeps just the
        // first digit.
        std::string decimal = digits.substr(0, point == 0 ? 1 : point);
        if (point != 0 && point < length) {
            decimal += "." + digits.substr(point);
        }
        // From -50 to 39, wide enough for texts below the zero threshold near 2.9e-39 and above
        // the overflow one near 1.7e38.
        const auto exponent = static_cast<std::int64_t>(generator() % 90U) - 50;
        decimal += "e" + std::to_string(exponent);
        if ((generator() & 1U) != 0) {
            decimal.insert(decimal.begin(), '-');
        }
        expectNearestBetweenMidpoints(decimal);
    }
}

// Exact midpoints go away from zero; a hair either side of one goes to that side.
TEST(ExactParse, MidpointsAndTheirNeighboursRoundCorrectly) {
    std::mt19937_64 generator(41);
    for (std::uint32_t sample = 0; sample < kSamples / 4U; ++sample) {
        const auto exponent = static_cast<std::uint32_t>(1U + sample % 255U);
        const std::uint64_t significand = kExactHiddenBit + (generator() & (kExactHiddenBit - 1U));
        const std::string above = midpointsAround(exponent, significand).above;
        expectNearestBetweenMidpoints(above);
        expectNearestBetweenMidpoints("-" + above);
        // A whole number needs the point first; a bare 1 at its end would make it about ten times
        // larger.
        const std::string hairAbove = above + (above.find('.') == std::string::npos ? ".1" : "1");
        expectNearestBetweenMidpoints(hairAbove);
        expectNearestBetweenMidpoints(midpointsAround(exponent, significand).below);
    }
    // At the thresholds themselves the check accepts just the overflow error for the first, and
    // the smallest magnitude with the right sign for the others.
    for (const std::string& edge : {kOverflowMidpoint, kZeroMidpoint, "-" + kZeroMidpoint}) {
        expectNearestBetweenMidpoints(edge);
    }
}

}  // namespace
}  // namespace trigroups
