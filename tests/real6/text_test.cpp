// The texts of Real6: known values in every form, the longest text in an area of exactly its
// size, and every text of sampled values read back by parse (the hexadecimal bytes by
// parseHexBytes). The shortest test checks the shortest digits against their definition, the
// parse property test the exact digits.
#include "trigroups/real6/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/real6_exact.h"
#include "tests/support/real6_hex.h"

namespace trigroups {
namespace {

std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

struct FormatCase {
    const char* bytes;
    const char* shortest;
    const char* exact;
    const char* hexfloat;
};

TEST(Texts, OfKnownValuesInEveryForm) {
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
        // Zero, and a zero with other bits set: 0 in every form but the bytes.
        {"00 00 00 00 00 00", "0", "0", "0x0p+0"},
        {"00 FF 00 00 00 80", "0", "0", "0x0p+0"},
    };
    for (const FormatCase& c : cases) {
        const Real6 value = real6FromHex(c.bytes);
        EXPECT_EQ(real6::toShortest(value), c.shortest) << c.bytes;
        EXPECT_EQ(real6::toExact(value), c.exact) << c.bytes;
        EXPECT_EQ(real6::toHexfloat(value), c.hexfloat) << c.bytes;
        EXPECT_EQ(real6::toHexBytes(value), withoutBlanks(c.bytes)) << c.bytes;
    }
}

// The exact text of -2^-128 * (2 - 2^-39) has 167 decimals; written into an area of exactly
// kLongestText bytes on the heap, where the address sanitizer sees a byte past it.
TEST(Texts, TheLongestFillsAnAreaOfExactlyItsSize) {
    std::vector<char> area(real6::kLongestText);
    const real6::TextArea exactArea(area.data(), real6::kLongestText);
    EXPECT_EQ(real6::writeExact(real6FromHex("01 FF FF FF FF FF"), exactArea), real6::kLongestText);
    std::size_t longest = 0;
    for (std::uint32_t exponent = 1; exponent < 256U; ++exponent) {
        for (const std::uint64_t fraction : {std::uint64_t{0}, kExactFractionMask}) {
            const Real6 value = real6FromParts(exponent, true, fraction);
            for (const auto write : {real6::writeShortest, real6::writeExact, real6::writeHexfloat,
                                     real6::writeHexBytes}) {
                longest = std::max(longest, write(value, exactArea));
            }
        }
    }
    EXPECT_EQ(longest, real6::kLongestText);
}

TEST(Texts, ReadBackAsTheSameValue) {
    std::mt19937_64 generator(67);
    for (std::uint32_t sample = 0; sample < 20'000U; ++sample) {
        const Real6 value =
            real6FromParts(1U + sample % 255U, (sample & 1U) != 0, generator() >> 25U);
        const Real6Result same{value, 0};
        for (const std::string& text :
             {real6::toShortest(value), real6::toExact(value), real6::toHexfloat(value)}) {
            ASSERT_EQ(real6::parse(text), same) << text;
        }
        // Any six bytes, junk beside an exponent byte of 0 too.
        Real6 bytes;
        for (std::uint8_t& byte : bytes.bytes) {
            byte = static_cast<std::uint8_t>(generator());
        }
        bytes.bytes[0] = sample % 16U == 0 ? 0 : bytes.bytes[0];
        ASSERT_EQ(real6::parseHexBytes(real6::toHexBytes(bytes)), bytes);
    }
}

}  // namespace
}  // namespace trigroups
