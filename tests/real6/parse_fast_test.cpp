// parse's fast path held against its exact path on every kind of number that it takes: the
// texts of values of every exponent, random decimals at every power of ten, ties and the
// decimals nearest them, the edges of 19 digits, and hexfloats. Each agrees with the exact path
// wherever the fast path decides, and the fast path must decide nearly all of them, so that a
// path that gave up everywhere would fail too.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "real6/real6_parse.h"
#include "tests/real6/dyadic_decimal.h"
#include "tests/support/real6_exact.h"
#include "tests/support/sample_density.h"
#include "trigroups/real6/text.h"

namespace trigroups {
namespace {

constexpr std::uint32_t kValuesPerExponent = kSampleDensely ? 60 : 6;

// How many texts the fast path was given, and how many it decided.
struct Tally {
    std::uint32_t given = 0;
    std::uint32_t decided = 0;
};

// Whether the fast path decides text, which must be a number; where it does, its result is
// the exact path's.
bool decidesAsTheExactPath(const std::string& text, Tally& tally) {
    const std::optional<real6::detail::NumberText> number = real6::detail::takeNumber(text);
    EXPECT_TRUE(number.has_value()) << text;
    if (!number || number->significantDigits == 0) {
        return false;
    }
    ++tally.given;
    const std::optional<real6::BitsResult> fast = real6::detail::nearestFast(*number);
    if (!fast) {
        return false;
    }
    ++tally.decided;
    const real6::BitsResult exact = real6::detail::nearestExactly(*number);
    EXPECT_EQ(fast->error, exact.error) << text;
    EXPECT_EQ(fast->bits, exact.bits) << text;
    return true;
}

// At least this share of the texts given was decided.
void expectDecidedShare(const Tally& tally, double share, const char* what) {
    EXPECT_GE(tally.decided, static_cast<std::uint32_t>(share * tally.given))
        << what << ": " << tally.decided << " of " << tally.given << " decided";
}

Real6 randomValue(std::mt19937_64& generator, std::uint32_t exponent, std::uint32_t sample) {
    const std::uint64_t fraction = sample == 0   ? 0
                                   : sample == 1 ? kExactFractionMask
                                                 : generator() & kExactFractionMask;
    return real6FromParts(exponent, (generator() & 1U) != 0, fraction);
}

TEST(ParseFastPath, AgreesOnTheTextsOfValuesOfEveryExponent) {
    std::mt19937_64 generator(101);
    Tally shortest;
    Tally exact;
    Tally hexfloat;
    for (std::uint32_t exponent = 1; exponent <= 255; ++exponent) {
        for (std::uint32_t sample = 0; sample < kValuesPerExponent; ++sample) {
            const Real6 value = randomValue(generator, exponent, sample);
            decidesAsTheExactPath(real6::toShortest(value), shortest);
            decidesAsTheExactPath(real6::toExact(value), exact);
            decidesAsTheExactPath(real6::toHexfloat(value), hexfloat);
        }
    }
    // Only a value whose text ends on a point where the 41 bits change, far below 1 with few
    // digits (a power of two such as 2^-20), is left to the exact path.
    expectDecidedShare(shortest, 0.999, "shortest");
    expectDecidedShare(exact, 0.99, "exact");
    EXPECT_EQ(hexfloat.decided, hexfloat.given) << "every hexfloat is decided";
}

// w of 1 to 25 digits beside every power of ten from far below the smallest value to beyond the
// largest: 19 digits or fewer are w itself, more are cut to 19 with the value between w and
// w + 1.
TEST(ParseFastPath, AgreesOnRandomDecimalsAtEveryPowerOfTen) {
    std::mt19937_64 generator(103);
    Tally tally;
    const std::uint32_t perLength = kSampleDensely ? 12 : 2;
    for (std::int32_t power = -66; power <= 42; ++power) {
        for (std::uint32_t length = 1; length <= 25; ++length) {
            for (std::uint32_t sample = 0; sample < perLength; ++sample) {
                std::string digits(1, static_cast<char>('1' + generator() % 9U));
                while (digits.size() < length) {
                    digits += static_cast<char>('0' + generator() % 10U);
                }
                const char* sign = (generator() & 1U) != 0 ? "-" : "";
                decidesAsTheExactPath(sign + digits + "e" + std::to_string(power), tally);
            }
        }
    }
    expectDecidedShare(tally, 0.999, "random decimals");
}

// The decimal of at most 19 significant digits that lies nearest below or above text, an exact
// decimal "ddd.ddd" without sign: it and its neighbour one unit of the 19th digit away.
struct NearestNineteen {
    std::string below;
    std::string above;
};

NearestNineteen nearestNineteenDigits(const std::string& text) {
    const Magnitude magnitude = magnitudeOf(text);
    std::string cut = magnitude.digits.substr(0, 19);
    cut.resize(19, '0');
    // cut holds the value as d.ddd * 10^lead, so its last digit is worth 10^(lead - 18).
    const std::int64_t power = magnitude.lead - 18;
    std::string above = cut;
    std::size_t i = above.size();
    while (i-- > 0 && above[i] == '9') {
        above[i] = '0';
    }
    if (i == std::string::npos) {
        above.insert(above.begin(), '1');
    } else {
        ++above[i];
    }
    const std::string exponent = "e" + std::to_string(power);
    return NearestNineteen{cut + exponent, above + exponent};
}

// Every midpoint between two values is an exact tie; the decimals of 19 digits nearest it lie
// a hair to either side. A tie of at most 19 significant digits is w * 10^q with 0 > q >= -9 or
// q >= 0, which the fast path always decides.
TEST(ParseFastPath, AgreesOnTiesAndTheDecimalsNearestThem) {
    std::mt19937_64 generator(107);
    Tally ties;
    Tally shortTies;
    Tally nearTies;
    for (std::uint32_t exponent = 1; exponent <= 255; ++exponent) {
        for (std::uint32_t sample = 0; sample < kValuesPerExponent / 3U + 2U; ++sample) {
            const Real6 value = randomValue(generator, exponent, sample);
            const Midpoints around =
                midpointsAround(exponent, kExactHiddenBit | fractionBits(value));
            for (const std::string& tie : {around.below, around.above}) {
                const std::string sign = signBitSet(value) ? "-" : "";
                const bool decided = decidesAsTheExactPath(sign + tie, ties);
                if (magnitudeOf(tie).digits.size() <= 19) {
                    ++shortTies.given;
                    shortTies.decided += decided ? 1U : 0U;
                }
                const NearestNineteen near = nearestNineteenDigits(tie);
                decidesAsTheExactPath(sign + near.below, nearTies);
                decidesAsTheExactPath(sign + near.above, nearTies);
            }
        }
    }
    EXPECT_GT(shortTies.given, 100U);
    EXPECT_EQ(shortTies.decided, shortTies.given) << "ties of at most 19 digits";
    expectDecidedShare(nearTies, 0.999, "the 19-digit decimals next to ties");
}

// 19 digits are kept whole; a 20th is dropped, the value then lying between w and w + 1, and
// w + 1 may be 10^19.
TEST(ParseFastPath, AgreesAtTheEdgesOfNineteenDigits) {
    Tally tally;
    const std::string nines(19, '9');
    const std::string one = "1" + std::string(18, '0');
    for (std::int32_t power = -66; power <= 42; ++power) {
        const std::string exponent = "e" + std::to_string(power);
        for (const std::string& digits :
             {nines, one, one + "0", one + "1", nines + "9", nines + ".5", "0." + nines + "9",
              std::string("1844674407370955161"), std::string("18446744073709551615")}) {
            const std::string text = digits + exponent;
            decidesAsTheExactPath(text, tally);
            decidesAsTheExactPath("-" + text, tally);
        }
    }
    expectDecidedShare(tally, 0.99, "19-digit edges");
}

TEST(ParseFastPath, DecidesEveryHexfloat) {
    std::mt19937_64 generator(109);
    Tally tally;
    constexpr char kHex[] = "0123456789abcdef";
    for (std::int32_t power = -200; power <= 200; ++power) {
        for (std::uint32_t length = 1; length <= 30; length += kSampleDensely ? 1U : 7U) {
            std::string digits(1, kHex[1U + generator() % 15U]);
            while (digits.size() < length) {
                digits += kHex[generator() % 16U];
            }
            const std::size_t point = generator() % (length + 1U);
            digits.insert(point, ".");
            decidesAsTheExactPath("0x" + digits + "p" + std::to_string(power), tally);
        }
    }
    EXPECT_EQ(tally.decided, tally.given);
}

}  // namespace
}  // namespace trigroups
