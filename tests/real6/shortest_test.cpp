// The shortest decimal against its definition, checked with the tests' own exact integers:
// the scale tables entry by entry, sampled values of every exponent byte through parse and
// the text's form, and short runs at the hardest places (the slow test covers 2^24 each).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "real6/real6_shortest.h"
#include "tests/real6/shortest_oracle.h"
#include "tests/real6/shortest_runs.h"
#include "tests/support/real6_exact.h"
#include "tests/support/real6_hex.h"
#include "tests/support/sample_density.h"
#include "trigroups/real6/text.h"

namespace trigroups {
namespace {

using oracle::compareProducts;
using oracle::Wide;

// k = floor(log10 of the width), and the multiplier 2^(124 + q) / 10^k exact for k <= 0 and
// rounded up for k > 0, as the proof in real6_shortest.cpp takes them.
void expectScaleEntry(std::uint32_t exponentByte, bool lowest,
                      const real6::shortest::DecimalScale& scale) {
    const std::int32_t q = static_cast<std::int32_t>(exponentByte) - kExactPowerOffset;
    const Wide threes(lowest ? 3U : 1U);
    const std::int32_t twos = lowest ? q - 2 : q;
    const std::int32_t k = scale.decimalExponent;
    EXPECT_LE(compareProducts(Wide(1), k, 0, threes, 0, twos), 0) << exponentByte;
    EXPECT_GT(compareProducts(Wide(1), k + 1, 0, threes, 0, twos), 0) << exponentByte;
    const std::int32_t power =
        static_cast<std::int32_t>(real6::shortest::kScaledFractionBits) - 2 + q;
    const int exact = compareProducts(Wide(scale.multiplier), k, 0, Wide(1), 0, power);
    EXPECT_EQ(scale.roundedUp, k > 0) << exponentByte;
    if (k <= 0) {
        EXPECT_EQ(exact, 0) << exponentByte;
        return;
    }
    EXPECT_GT(exact, 0) << exponentByte;
    EXPECT_LT(compareProducts(Wide(scale.multiplier - 1U), k, 0, Wide(1), 0, power), 0)
        << exponentByte;
    // The proof's premises: k <= 26, and q - 2 - k >= 0 so the scaled ends are multiples of
    // 5^-k.
    EXPECT_LE(k, 26) << exponentByte;
    EXPECT_GE(q - 2 - k, 0) << exponentByte;
}

TEST(ShortestScales, EveryEntryIsTheExactScaleOfItsExponentByte) {
    for (std::uint32_t exponentByte = 1; exponentByte < 256U; ++exponentByte) {
        expectScaleEntry(exponentByte, false, real6::shortest::kInteriorScales[exponentByte]);
        expectScaleEntry(exponentByte, true,
                         real6::shortest::kLowestSignificandScales[exponentByte]);
    }
}

// The text of one value: its form, its digits against the definition, and parse back.
std::string shortestTextProblem(const Real6& value, bool throughNearest) {
    const std::string text = real6::toShortest(value);
    const auto parsed = oracle::parseDecimal(text);
    if (!parsed) {
        return "'" + text + "' is not a decimal";
    }
    if (oracle::canonicalText(*parsed) != text) {
        return "'" + text + "' is not written as " + oracle::canonicalText(*parsed);
    }
    if (parsed->negative != signBitSet(value)) {
        return "'" + text + "' has the wrong sign";
    }
    std::string problem = oracle::shortestProblem(value, parsed->digits, parsed->tens);
    if (!problem.empty()) {
        return "'" + text + "' " + problem;
    }
    if (throughNearest) {
        const std::optional<Real6Result> back = real6::parse(text);
        if (!back || back->error != 0 || back->value != value) {
            return "parse '" + text + "' gives " +
                   (back ? ::testing::PrintToString(*back) : std::string("nothing"));
        }
    }
    return {};
}

constexpr std::uint32_t kSampledValues = kSampleDensely ? 1'000'000 : 20'000;

TEST(Shortest, SampledValuesOfEveryExponentByteAreTheShortestAndReadBack) {
    std::mt19937_64 generator(61);
    for (std::uint32_t sample = 0; sample < kSampledValues; ++sample) {
        const auto exponent = 1U + sample % 255U;
        const std::uint64_t pick = generator();
        // One in eight at either end of the significand, where the interval is lopsided or
        // the exponent byte changes.
        const std::uint64_t fraction =
            pick % 8U == 0 ? (pick % 16U == 0 ? 0U : kExactFractionMask) : pick >> 25U;
        const Real6 value = real6FromParts(exponent, (pick & 2U) != 0, fraction);
        const std::string problem = shortestTextProblem(value, true);
        ASSERT_EQ(problem, "") << ::testing::PrintToString(value);
    }
}

TEST(Shortest, ShortRunsAtTheHardestPlacesAreTheShortest) {
    const oracle::RunFailures failures = oracle::checkRuns(
        oracle::hardestRuns(kSampleDensely ? 1U << 14U : 1U << 8U), [](std::uint64_t count) {
            return shortestTextProblem(fromMagnitudeCount(count, false), false);
        });
    EXPECT_EQ(failures.count, 0U) << ::testing::PrintToString(
                                         fromMagnitudeCount(failures.firstCount, false))
                                  << ": " << failures.firstProblem;
}

}  // namespace
}  // namespace trigroups
