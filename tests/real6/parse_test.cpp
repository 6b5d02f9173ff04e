// parse on the forms it reads and refuses, at its limits and at both ends of the range, and
// parseHexBytes. The property test checks the rounding of random decimals and midpoints.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "tests/support/real6_hex.h"
#include "trigroups/real6/text.h"

namespace trigroups {
namespace {

struct ParseCase {
    std::string text;
    const char* bytes;  // nullptr: error 205
};

void expectParses(const ParseCase& c) {
    const std::optional<Real6Result> result = real6::parse(c.text);
    ASSERT_TRUE(result.has_value()) << c.text;
    const Real6Result expected = c.bytes != nullptr ? Real6Result{real6FromHex(c.bytes), 0}
                                                    : Real6Result{Real6{}, kErrorRealOverflow};
    EXPECT_EQ(*result, expected) << c.text;
    EXPECT_EQ(result->value, expected.value) << c.text << ": an error's value is six zero bytes";
}

TEST(Parse, ReadsEveryFormOfDecimalAndHexfloat) {
    const ParseCase cases[] = {
        {"3", "82 00 00 00 00 40"},
        {"+3", "82 00 00 00 00 40"},
        {"-1", "81 00 00 00 00 80"},
        {".5", "80 00 00 00 00 00"},
        {"5.", "83 00 00 00 00 20"},
        {"-.5e3", "89 00 00 00 00 FA"},
        {"+.25E+1", "82 00 00 00 00 20"},
        {"0.1", "7D CD CC CC CC 4C"},
        {"000.100e0", "7D CD CC CC CC 4C"},
        {"0x1.8p+1", "82 00 00 00 00 40"},
        {"-0X1P-128", "01 00 00 00 00 80"},
        {"0x.8p1", "81 00 00 00 00 00"},
        {"0x18p-3", "82 00 00 00 00 40"},
        {"0xA.Bp0", "84 00 00 00 00 2B"},
        {"0x1.fffffffffep+126", "FF FF FF FF FF 7F"},
        // Zero in any form, a negative one included, is six zero bytes.
        {"0", "00 00 00 00 00 00"},
        {"-0.000e5", "00 00 00 00 00 00"},
        {"0x0p+0", "00 00 00 00 00 00"},
        {"-0x0p0", "00 00 00 00 00 00"},
    };
    for (const ParseCase& c : cases) {
        expectParses(c);
    }
}

// A half between two values goes away from zero; below (1 - 2^-41) * 2^-128 is zero, and from
// (2 - 2^-40) * 2^126 on an overflow.
TEST(Parse, RoundsHalvesAwayFromZeroAndMeetsBothThresholds) {
    const ParseCase cases[] = {
        {"0x1.0000000001p+0", "81 01 00 00 00 00"},
        {"-0x1.0000000001p+0", "81 01 00 00 00 80"},
        {"0x1.0000000000fffp+0", "81 00 00 00 00 00"},
        {"0x1.0000000003p+0", "81 02 00 00 00 00"},
        {"1099511627777", "A9 01 00 00 00 00"},  // 2^40 + 1 gives 2^40 + 2
        {"0x1.ffffffffffp-129", "01 00 00 00 00 00"},
        {"-0x1.ffffffffffp-129", "01 00 00 00 00 80"},
        {"0x1.fffffffffefffp-129", "00 00 00 00 00 00"},
        {"0x1p-129", "00 00 00 00 00 00"},
        {"0x1.fffffffffefffp+126", "FF FF FF FF FF 7F"},
        {"0x1.ffffffffffp+126", nullptr},
        {"-0x1.ffffffffffp+126", nullptr},
        {"0x1p+127", nullptr},
        {"1.7014118346046923e38", nullptr},
        {"1e39", nullptr},
        {"1e-40", "00 00 00 00 00 00"},
        {"0x1p+999999999", nullptr},
        {"1e+99999999999999", nullptr},
        {"0x1p-999999999", "00 00 00 00 00 00"},
        {"1e-99999999999999", "00 00 00 00 00 00"},
    };
    for (const ParseCase& c : cases) {
        expectParses(c);
    }
}

// 1000 digits are read, however many of them are leading zeros; the largest of them, against
// the largest divisors, need every bit of the work area.
TEST(Parse, ReadsUpToOneThousandDigitsExactly) {
    const std::string nines(1000, '9');
    const std::string efs(1000, 'f');
    const ParseCase cases[] = {
        // Just below 2^-100: the nearest value to that.
        {"0x" + efs + "p-4100", "1D 00 00 00 00 00"},
        {"0x." + efs + "p-100", "1D 00 00 00 00 00"},
        // Just below 2^-128, and by the same amount below 2^-129.
        {"0x" + efs + "p-4128", "01 00 00 00 00 00"},
        {"0x" + efs + "p-4129", "00 00 00 00 00 00"},
        {"0." + std::string(998, '0') + "1e999", "81 00 00 00 00 00"},
        {"0x." + std::string(999, '0') + "1p+3998", "7F 00 00 00 00 00"},
        {std::string(999, '0') + "3", "82 00 00 00 00 40"},
    };
    for (const ParseCase& c : cases) {
        expectParses(c);
    }
    // Within 10^-1038 of 10^-38, far nearer than any midpoint, over the largest decimal divisor.
    EXPECT_EQ(real6::parse(nines + "e-1038"), real6::parse("1e-38"));
    for (const std::string& tooLong :
         {std::string(1001, '0'), "1" + std::string(1000, '0'), "0x" + efs + "0p0",
          "." + std::string(1001, '1'), std::string(500, '1') + "." + std::string(501, '1')}) {
        EXPECT_EQ(real6::parse(tooLong), std::nullopt) << tooLong.size() << " characters";
    }
}

TEST(Parse, RefusesEveryOtherText) {
    for (const std::string_view text :
         {"",      ".",       "-.",    "+",     "e5",          ".e5",   "5.e",    "5e+",
          "5e-",   "5e+x",    "0x10",  "0x",    "0xp1",        "0x1.8", "0x1.8p", "0x1g",
          "1x1p1", "0x1p1.5", "0x1e5", "--1",   "+-1",         "1.2.3", " 1",     "1 ",
          "1\n",   "1\r",     "1,5",   "inf",   "-inf",        "nan",   "NaN",    "infinity",
          "0b101", "1e5.5",   "5p2",   "1_000", "\xEF\xBC\x91"}) {
        EXPECT_EQ(real6::parse(text), std::nullopt) << "'" << text << "'";
    }
}

TEST(ParseHexBytes, ReadsTwelveDigitsOfEitherCase) {
    EXPECT_EQ(real6::parseHexBytes("7DCDCCCCCC4C"), real6FromHex("7D CD CC CC CC 4C"));
    EXPECT_EQ(real6::parseHexBytes("7dcdCCccCC4c"), real6FromHex("7D CD CC CC CC 4C"));
    EXPECT_EQ(real6::parseHexBytes("00FF00000080"), real6FromHex("00 FF 00 00 00 80"));
    for (const std::string_view text : {"", "7DCDCCCCCC4", "7DCDCCCCCC4C0", "7DCDCCCCCC4G",
                                        "7D CD CC CC CC 4C", "-7DCDCCCCCC4", "0x7DCDCCCCCC"}) {
        EXPECT_EQ(real6::parseHexBytes(text), std::nullopt) << "'" << text << "'";
    }
}

}  // namespace
}  // namespace trigroups
