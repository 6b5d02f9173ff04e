// The shortest decimal against its definition, checked with the tests' own exact integers:
// the scale tables entry by entry, sampled values of every exponent byte through nearest and
// the text's form, and short runs at the hardest places (the slow test covers 2^24 each).
// Also the other formats' texts for values whose every digit is known.
#include "tools/real6_shortest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/support/real6_exact.h"
#include "tests/support/real6_hex.h"
#include "tests/support/sample_density.h"
#include "tests/tools/shortest_oracle.h"
#include "tests/tools/shortest_runs.h"
#include "tools/real6_calc_protocol.h"
#include "tools/real6_formats.h"

namespace trigroups {
namespace {

using oracle::compareProducts;
using oracle::Wide;

// k = floor(log10 of the width), and the multiplier 2^(124 + q) / 10^k exact for k <= 0 and
// rounded up for k > 0, as the proof in real6_shortest.cpp takes them.
void expectScaleEntry(std::uint32_t exponentByte, bool lowest,
                      const calc::shortest::DecimalScale& scale) {
    const std::int32_t q = static_cast<std::int32_t>(exponentByte) - kExactPowerOffset;
    const Wide threes(lowest ? 3U : 1U);
    const std::int32_t twos = lowest ? q - 2 : q;
    const std::int32_t k = scale.decimalExponent;
    EXPECT_LE(compareProducts(Wide(1), k, 0, threes, 0, twos), 0) << exponentByte;
    EXPECT_GT(compareProducts(Wide(1), k + 1, 0, threes, 0, twos), 0) << exponentByte;
    const std::int32_t power =
        static_cast<std::int32_t>(calc::shortest::kScaledFractionBits) - 2 + q;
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
        expectScaleEntry(exponentByte, false, calc::shortest::kInteriorScales[exponentByte]);
        expectScaleEntry(exponentByte, true,
                         calc::shortest::kLowestSignificandScales[exponentByte]);
    }
}

std::string textOf(calc::ValueFormat format, const Real6& value) {
    return calc::formattedText(format, value);
}

// The text of one value: its form, its digits against the definition, and nearest back.
std::string shortestTextProblem(const Real6& value, bool throughNearest) {
    const std::string text = textOf(calc::shortestText, value);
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
        const calc::CalcAnswer back = calc::answerCalcLine("nearest " + text);
        if (back.line != textOf(calc::hexText, value)) {
            return "nearest '" + text + "' gives " + back.line;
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

struct FormatCase {
    const char* bytes;
    const char* shortest;
    const char* exact;
    const char* hexFloat;
};

TEST(Formats, TextsOfKnownValues) {
    const FormatCase cases[] = {
        {"81 00 00 00 00 00", "1", "1", "0x1p+0"},
        {"81 00 00 00 00 80", "-1", "-1", "-0x1p+0"},
        {"82 00 00 00 00 40", "3", "3", "0x1.8p+1"},
        {"80 00 00 00 00 00", "0.5", "0.5", "0x1p-1"},
        {"7D CD CC CC CC 4C", "0.1", "0.1000000000000227373675443232059478759765625",
         "0x1.999999999ap-4"},
        {"7D CD CC CC CC CC", "-0.1", "-0.1000000000000227373675443232059478759765625",
         "-0x1.999999999ap-4"},
        // 2^40 + 2: the last place is 2.
        {"A9 01 00 00 00 00", "1099511627778", "1099511627778", "0x1.0000000002p+40"},
        // Plain up to a scientific exponent of 15, then d.ddde+N.
        {"B2 A0 31 A9 5F 63", "1000000000000000", "1000000000000000", "0x1.c6bf52634p+49"},
        {"B6 04 BF C9 1B 0E", "1e+16", "10000000000000000", "0x1.1c37937e08p+53"},
        // Plain down to a scientific exponent of -5, then d.ddde-N.
        {"70 1B 47 AC C5 27", "0.00001",
         "0.00000999999999999612310119800895336084067821502685546875", "0x1.4f8b588e36p-17"},
        {"6D AF 05 BD 37 06", "1e-6",
         "0.00000099999999999926536542460553391720168292522430419921875", "0x1.0c6f7a0b5ep-20"},
        // The largest and the smallest magnitudes.
        {"FF FF FF FF FF 7F", "1.701411834603e+38", "170141183460314489226776631181521715200",
         "0x1.fffffffffep+126"},
        {"01 00 00 00 00 00", "2.938735877056e-39",
         "0."
         "00000000000000000000000000000000000000293873587705571876992184134305561419454666389193021"
         "880377187926569604314863681793212890625",
         "0x1p-128"},
        // Zero, and a zero with other bits set: 0 in every format.
        {"00 00 00 00 00 00", "0", "0", "0x0p+0"},
        {"00 FF 00 00 00 80", "0", "0", "0x0p+0"},
    };
    for (const FormatCase& c : cases) {
        const Real6 value = real6FromHex(c.bytes);
        EXPECT_EQ(textOf(calc::shortestText, value), c.shortest) << c.bytes;
        EXPECT_EQ(textOf(calc::exactText, value), c.exact) << c.bytes;
        EXPECT_EQ(textOf(calc::hexFloatText, value), c.hexFloat) << c.bytes;
        EXPECT_EQ(calc::hasJunkBits(value), value.bytes[0] == 0 && value != Real6{}) << c.bytes;
    }
}

// Every exact text has every digit: read back with the tests' own decimal arithmetic, it is the
// value itself (the decode vectors and property test pin the digits of more values).
TEST(Formats, HexFloatReadsBackThroughNearest) {
    std::mt19937_64 generator(67);
    for (std::uint32_t sample = 0; sample < 10'000U; ++sample) {
        const Real6 value =
            real6FromParts(1U + sample % 255U, (sample & 1U) != 0, generator() >> 25U);
        const std::string text = textOf(calc::hexFloatText, value);
        ASSERT_EQ(calc::answerCalcLine("nearest " + text).line, textOf(calc::hexText, value))
            << text;
        ASSERT_EQ(calc::answerCalcLine("nearest " + textOf(calc::exactText, value)).line,
                  textOf(calc::hexText, value));
    }
}

}  // namespace
}  // namespace trigroups
