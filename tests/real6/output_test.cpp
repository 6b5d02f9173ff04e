/*
 * Checks how a Real6 becomes decimal text, stage by stage: the table of powers of ten, the scaling
 * built on it, the twelve digits and exponent drawn from the scaled value, and the rounded text
 * with its padding. Expected values come from exact integer fractions rounded once by the support
 * code, or are written out by hand. The later tests format through the same digits, so when
 * several fail together the earliest stage is the one to look at first. The last tests compare
 * whole numbers below 10^11 with std::to_string.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/field_rule.h"
#include "real6/real6.h"
#include "real6/real6_output.h"
#include "tests/support/real6_exact.h"
#include "tests/support/sample_density.h"

namespace trigroups::real6 {
namespace {

using UInt128 = ExactWide;

// Bytes in storage order: b0 is the exponent, b1 the lowest fraction byte, and b5 the highest
// fraction bits with the sign in its top bit.
Real6 fromBytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                std::uint8_t b5) {
    return Real6{{b0, b1, b2, b3, b4, b5}};
}

// The Real6 nearest to numerator / denominator (positive and within the range).
Real6 nearestReal6(UInt128 numerator, UInt128 denominator) {
    // The qualification is needed: the two-argument function of the same name hides the outer one
    // here.
    const Real6Result nearest = trigroups::nearestReal6(false, numerator, denominator, 0);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must give
    // one back.
    EXPECT_EQ(nearest.error, 0);
    // A zero exponent byte would mean that the fraction came out as zero, which a positive one
    // within the range must not.
    EXPECT_NE(nearest.value.bytes[0], 0);
    return nearest.value;
}

Real6 wholeReal6(std::uint64_t n) {
    // Zero is handled apart because nearestReal6 above expects a nonzero result.
    return n == 0 ? Real6{} : nearestReal6(n, 1);
}

// Exact as long as the product fits the type, which the caller must see to; an exponent of 0 gives
// 1.
UInt128 powerOf(std::uint32_t base, std::uint32_t exponent) {
    UInt128 power = 1;
    for (std::uint32_t step = 0; step < exponent; ++step) {
        power *= base;
    }
    return power;
}

std::string textOf(const Real6Text& text) {
    // Only the first length bytes belong to the text; what follows them in the array is left out.
    return std::string(text.bytes.begin(), text.bytes.begin() + text.length);
}

// What writeReal places: the writer's field rule around formatForField's text.
std::string fieldOf(Real6 value, std::int16_t width, std::int16_t decimals) {
    const Real6Text text = formatForField(value, width, decimals);
    return std::string(fieldPadding(text.length, width), ' ') + textOf(text);
}

const Real6 kNegativeZero = fromBytes(0x00, 0x00, 0x00, 0x00, 0x00, 0x80);
// Exponent 255 with all fraction bits set: just below 2^127, about 1.7E+38.
const Real6 kLargest = fromBytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F);
// Exponent 1 with an empty fraction: 2^-128, about 2.9E-39.
const Real6 kSmallest = fromBytes(0x01, 0x00, 0x00, 0x00, 0x00, 0x00);

// --- powers of ten -------------------------------------------------------------------------

TEST(PowersOfTen, EachEntryIsTheNearestReal6ToItsExactPower) {
    for (std::uint32_t k = 0; k < kPowersOfTenCount; ++k) {
        const UInt128 exact = powerOf(10, 4U * k);
        EXPECT_EQ(powersOfTen[k], nearestReal6(exact, 1)) << "10^" << 4U * k;
        // The first five fit in 40 significant bits and are exact: their odd parts, 5^4k, do.
        const UInt128 oddPart = exact / (exact & (~exact + 1U));
        // exact & (~exact + 1) isolates the lowest set bit, so the division strips the factors of
        // two: 10^4 has 16 there and leaves 625. 5^16 = 152587890625 is below 2^40, while 5^20 is
        // far above it.
        EXPECT_EQ(oddPart < (UInt128{1} << 40U), k <= 4) << "10^" << 4U * k;
    }
    EXPECT_EQ(powersOfTen[0], fromBytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x00));
    // 10^4 = 1.220703125 * 2^13, so the exponent byte is 0x81 + 13 = 0x8E. The fraction times 128
    // is 28.25, which gives 0x1C in the top byte and 0x40 below it.
    EXPECT_EQ(powersOfTen[1], fromBytes(0x8E, 0x00, 0x00, 0x00, 0x40, 0x1C));
}

TEST(ScaleByPowerOfTen, RefusesPowersOutsideTheTablesReach) {
    const Real6 one = wholeReal6(1);
    for (const std::int32_t n : {-39, 39, -1000, 1000}) {
        EXPECT_FALSE(scaleByPowerOfTen(one, n).has_value()) << n;
    }
    // The limits themselves are accepted, and 10^-38 and 10^38 both lie within the range of a
    // Real6.
    EXPECT_TRUE(scaleByPowerOfTen(one, -38).has_value());
    EXPECT_TRUE(scaleByPowerOfTen(one, 38).has_value());
}

TEST(ScaleByPowerOfTen, IsExactWhereThePowerFitsTheSignificand) {
    // 10^n = 2^n * 5^n needs 40 bits at most up to n = 17.
    for (std::uint32_t n = 0; n <= 17; ++n) {
        const Real6 power = nearestReal6(powerOf(10, n), 1);
        const auto signedN = static_cast<std::int32_t>(n);
        EXPECT_EQ(scaleByPowerOfTen(wholeReal6(1), signedN), power) << n;
        // Scaling back down must meet 1 exactly, with no unit lost in the last place; the next
        // line asks the same of a negative value.
        EXPECT_EQ(scaleByPowerOfTen(power, -signedN), wholeReal6(1)) << n;
        EXPECT_EQ(scaleByPowerOfTen(negated(power), -signedN), negated(wholeReal6(1))) << n;
    }
}

TEST(ScaleByPowerOfTen, ReportsOverflowAndGivesZeroOnUnderflow) {
    EXPECT_FALSE(scaleByPowerOfTen(kLargest, 1).has_value());
    // Underflow is a result and not a failure: the optional holds zero, whereas overflow leaves it
    // empty.
    EXPECT_EQ(scaleByPowerOfTen(kSmallest, -1), Real6{});
    EXPECT_EQ(scaleByPowerOfTen(Real6{}, 38), Real6{});
}

// --- digits -------------------------------------------------------------------------------

TEST(RealDigits, AnExponentByteOfZeroGivesZeroDigitsWhateverTheOtherBytes) {
    for (const Real6 zero :
         {Real6{}, kNegativeZero, fromBytes(0x00, 0x12, 0x34, 0x56, 0x78, 0xFF)}) {
        // The third pattern has every other byte nonzero, so digits taken from the fraction
        // without a look at the exponent byte would show up here.
        const Real6Digits record = realDigits(zero);
        EXPECT_EQ(record.exponent, 0);
        for (const std::uint8_t digit : record.digits) {
            EXPECT_EQ(digit, 0);
        }
    }
}

TEST(RealDigits, IgnoresTheSign) {
    const Real6 value = nearestReal6(314159, 100000);
    const Real6Digits positive = realDigits(value);
    const Real6Digits negative = realDigits(negated(value));
    EXPECT_EQ(positive.digits, negative.digits);
    EXPECT_EQ(positive.exponent, negative.exponent);
}

TEST(RealDigits, ExactScaledValuesGiveTheirTruncatedDecimalDigits) {
    struct Case {
        Real6 value;
        std::array<std::uint8_t, 12> digits;
        std::int16_t exponent;
    };
    // The digits read as d0.d1d2... times 10 to the exponent: 1/16 = 0.0625 gives 6, 2, 5 and -2.
    // All twelve are kept unrounded, one more than the eleven that a text can show.
    const std::vector<Case> cases = {
        {wholeReal6(1), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {wholeReal6(9), {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {wholeReal6(10), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {wholeReal6(123456789012), {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}, 11},
        {nearestReal6(1, 2), {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
        {nearestReal6(1, 4), {2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
        // Binary fractions with few bits scale exactly, so their digits are exact.
        {nearestReal6(1, 16), {6, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -2},
        {nearestReal6(7, 8), {8, 7, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        const Real6Digits record = realDigits(c.value);
        EXPECT_EQ(record.digits, c.digits) << textOf(formatReal6(c.value, -11));
        EXPECT_EQ(record.exponent, c.exponent) << textOf(formatReal6(c.value, -11));
    }
}

TEST(RealDigits, EveryExponentByteGivesALeadingDigitAndAnExponentInRange) {
    // The estimate and its one correction must bring every value between 1 and 10.
    for (std::uint32_t exponentByte = 1; exponentByte <= 255; ++exponentByte) {
        for (const std::uint8_t fill :
             {std::uint8_t{0x00}, std::uint8_t{0x55}, std::uint8_t{0xFF}}) {
            // Clears the sign bit, which the fill 0xFF would set. Exponent byte 1 with fill 0x00
            // is kSmallest, and 255 with 0xFF is kLargest, so the loop meets both ends of the
            // range.
            const auto top = static_cast<std::uint8_t>(fill & 0x7FU);
            const Real6 value =
                fromBytes(static_cast<std::uint8_t>(exponentByte), fill, fill, fill, fill, top);
            const Real6Digits record = realDigits(value);
            EXPECT_GE(record.digits[0], 1) << exponentByte;
            EXPECT_LE(record.digits[0], 9) << exponentByte;
            EXPECT_GE(record.exponent, -39) << exponentByte;
            EXPECT_LE(record.exponent, 38) << exponentByte;
            for (const std::uint8_t digit : record.digits) {
                EXPECT_LE(digit, 9) << exponentByte;
            }
        }
    }
    // Shows that the bounds in the loop are tight: both exponents do occur.
    EXPECT_EQ(realDigits(kSmallest).exponent, -39);
    EXPECT_EQ(realDigits(kLargest).exponent, 38);
}

// The value ulps units in the last place away (positive values, staying in range).
Real6 stepUlps(Real6 value, std::int32_t ulps) {
    // The hidden bit is put back so that a step is plain integer arithmetic on a 40-bit
    // significand. Steps are counted in the unit of the starting value.
    std::uint64_t significand = kExactHiddenBit | fractionBits(value);
    std::int32_t exponent = value.bytes[0];
    const auto magnitude = static_cast<std::uint64_t>(ulps < 0 ? -ulps : ulps);
    if (ulps >= 0) {
        significand += magnitude;
        // A carry out of 40 bits moves into the next binade: 2^40 - 1 plus one step becomes 2^39
        // with the exponent raised by one.
        if (significand >> 40U != 0) {
            significand >>= 1U;
            ++exponent;
        }
    } else if (significand - magnitude < kExactHiddenBit) {
        // Below the hidden bit the significand is doubled to fill 40 bits again: 2^39 - 1 becomes
        // 2^40 - 2, one exponent lower. One shift is enough for the small steps used here, 64 at
        // most.
        significand = (significand - magnitude) << 1U;
        --exponent;
    } else {
        significand -= magnitude;
    }
    return real6FromParts(static_cast<std::uint32_t>(exponent), false, significand);
}

TEST(RealDigits, ValuesNextToEveryPowerOfTenStayBetweenOneAndTen) {
    // Around a power of ten the scaled value is where a rounded power could push it to 10 or
    // just below 1; every digit must still be a decimal digit and d0 at least 1.
    for (std::int32_t power = -38; power <= 38; ++power) {
        // The optional can be read unchecked because the loop stays within the powers from -38 to
        // 38 that scaleByPowerOfTen accepts.
        const Real6 centre = *scaleByPowerOfTen(wholeReal6(1), power);
        for (std::int32_t ulps = -64; ulps <= 64; ++ulps) {
            const Real6 value = stepUlps(centre, ulps);
            const Real6Digits record = realDigits(value);
            ASSERT_GE(record.digits[0], 1) << power << " " << ulps;
            for (const std::uint8_t digit : record.digits) {
                ASSERT_LE(digit, 9) << power << " " << ulps;
            }
            const std::int32_t exponent = record.exponent;
            // A value just under 10^power reads 9.99... times 10^(power - 1), so both exponents
            // are right near the boundary.
            EXPECT_TRUE(exponent == power || exponent == power - 1) << power << " " << ulps;
        }
    }
}

// --- formatReal6 and the field -------------------------------------------------------------

struct FieldCase {
    // Shown when a case fails; it takes no part in the check.
    const char* name;
    Real6 value;
    std::int16_t width;
    std::int16_t decimals;
    std::string text;
};

void expectFields(const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        EXPECT_EQ(fieldOf(c.value, c.width, c.decimals), c.text)
            << c.name << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(WriteRealField, WholeNumberOutputAsTheProgramWritesIt) {
    // Eleven significant digits are kept and zeros fill the rest, so 123456789012 ends in 10.
    // Halves go away from zero (2.5 gives 3, -0.5 gives -1), and the sign stays even when the
    // digits round to zero. Width 1 adds no blank, since a text has at least one character.
    const std::vector<FieldCase> cases = {
        {"0", Real6{}, 1, 0, "0"},
        {"1", wholeReal6(1), 1, 0, "1"},
        {"31", wholeReal6(31), 1, 0, "31"},
        {"0.5", nearestReal6(1, 2), 1, 0, "1"},
        {"1.5", nearestReal6(3, 2), 1, 0, "2"},
        {"2.5", nearestReal6(5, 2), 1, 0, "3"},
        {"0.4", nearestReal6(2, 5), 1, 0, "0"},
        {"-0.4", negated(nearestReal6(2, 5)), 1, 0, "-0"},
        {"-0.5", negated(nearestReal6(1, 2)), 1, 0, "-1"},
        {"-7", negated(wholeReal6(7)), 1, 0, "-7"},
        {"negative zero", kNegativeZero, 1, 0, "-0"},
        {"99999999999", wholeReal6(99999999999), 1, 0, "99999999999"},
        {"123456789012", wholeReal6(123456789012), 1, 0, "123456789010"},
        {"999999999999", wholeReal6(999999999999), 1, 0, "1000000000000"},
        // The scaled values land just below the tie, so the deciding digit is 4.
        {"100000000015", wholeReal6(100000000015), 1, 0, "100000000010"},
        {"99.5", nearestReal6(199, 2), 1, 0, "99"},
        {"2^40", wholeReal6(std::uint64_t{1} << 40U), 1, 0, "1099511627800"},
        {"10^15", wholeReal6(1000000000000000), 1, 0, "1000000000000000"},
        {"largest", kLargest, 1, 0, "170141183460000000000000000000000000000"},
    };
    expectFields(cases);
}

TEST(WriteRealField, OtherWidthsAndDecimals) {
    // Zero or more decimals give fixed notation, with blanks in front up to the width and none for
    // a zero or negative width. Negative decimals give scientific notation, whose digits grow with
    // the width until the text is 17 long; at width 25 the other 8 places are blanks.
    const std::vector<FieldCase> cases = {
        {"31", wholeReal6(31), 10, 3, "    31.000"},
        {"31", wholeReal6(31), -5, 0, "31"},
        {"3.14159", nearestReal6(314159, 100000), 0, 2, "3.14"},
        {"1/3", nearestReal6(1, 3), 0, 11, "0.33333333333"},
        {"1", wholeReal6(1), 0, 15, "1.00000000000"},
        {"0.004", nearestReal6(4, 1000), 0, 2, "0.00"},
        {"0.006", nearestReal6(6, 1000), 0, 2, "0.01"},
        {"0.999", nearestReal6(999, 1000), 0, 2, "1.00"},
        {"9.999", nearestReal6(9999, 1000), 0, 2, "10.00"},
        {"123456789012", wholeReal6(123456789012), 0, 2, "123456789010.00"},
        {"negative zero", kNegativeZero, 0, 2, "-0.00"},
        {"31", wholeReal6(31), 0, -1, " 3.1E+01"},
        {"31", wholeReal6(31), 12, -1, " 3.10000E+01"},
        {"31", wholeReal6(31), 17, -1, " 3.1000000000E+01"},
        {"31", wholeReal6(31), 25, -1, "         3.1000000000E+01"},
        {"7", wholeReal6(7), 9, -1, " 7.00E+00"},
        {"-7", negated(wholeReal6(7)), 12, -1, "-7.00000E+00"},
        {"0", Real6{}, 8, -1, " 0.0E+00"},
        {"9.96", nearestReal6(996, 100), 8, -1, " 1.0E+01"},
        {"0.5", nearestReal6(1, 2), 0, -1, " 5.0E-01"},
        {"largest", kLargest, 0, -1, " 1.7E+38"},
        {"smallest", kSmallest, 0, -1, " 2.9E-39"},
        {"negative zero", kNegativeZero, 0, -1, "-0.0E+00"},
    };
    expectFields(cases);
}

TEST(FormatReal6, RoundingAndLayoutEdges) {
    struct Case {
        const char* name;
        Real6 value;
        std::int16_t decimals;
        std::string text;
    };
    // Here decimals go straight to formatReal6, where a negative number is the count of
    // significant digits: -1 shows 31 as 3E+01. Through a field the same -1 would first be turned
    // into at least two digits.
    const std::vector<Case> cases = {
        // An exactly scaled half rounds up.
        {"0.25", nearestReal6(1, 4), 1, "0.3"},
        {"0.05", nearestReal6(1, 20), 1, "0.1"},
        // Nothing retained: shown as zero at this precision, never rounded up.
        {"0.0009", nearestReal6(9, 10000), 2, "0.00"},
        {"-0.0009", negated(nearestReal6(9, 10000)), 2, "-0.00"},
        // Decimals beyond eleven are clamped, in both directions.
        {"1/3 at 32767", nearestReal6(1, 3), 32767, "0.33333333333"},
        {"31 at -32768", wholeReal6(31), -32768, " 3.1000000000E+01"},
        // One significant digit has no point.
        {"31 at -1", wholeReal6(31), -1, " 3E+01"},
        {"96 at -1", wholeReal6(96), -1, " 1E+02"},
        // A carry through all retained nines raises the exponent in scientific notation.
        {"9.96 at -2", nearestReal6(996, 100), -2, " 1.0E+01"},
        {"smallest fixed", kSmallest, 11, "0.00000000000"},
        {"1.5 at 11", nearestReal6(3, 2), 11, "1.50000000000"},
        {"-12.5 at 0", negated(nearestReal6(25, 2)), 0, "-13"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(formatReal6(c.value, c.decimals)), c.text) << c.name;
    }
}

TEST(FormatReal6, EveryExponentByteGivesAWellFormedTextInTheArea) {
    for (std::uint32_t exponentByte = 0; exponentByte <= 255; ++exponentByte) {
        for (const std::uint8_t fill :
             {std::uint8_t{0x00}, std::uint8_t{0x99}, std::uint8_t{0xFF}}) {
            for (const std::uint8_t sign : {std::uint8_t{0x00}, std::uint8_t{0x80}}) {
                // Exponent byte 0 is included, so zeros with stray fraction bits and with either
                // sign are formatted too.
                const Real6 value =
                    fromBytes(static_cast<std::uint8_t>(exponentByte), fill, fill, fill, fill,
                              static_cast<std::uint8_t>((fill & 0x7FU) | sign));
                for (std::int16_t decimals = -11; decimals <= 11; ++decimals) {
                    const std::string text = textOf(formatReal6(value, decimals));
                    // The longest text in fixed notation has a sign, 39 integer digits, a point
                    // and 11 decimals, 52 characters in all.
                    ASSERT_LE(text.size(), 53U);
                    const std::size_t signLength = sign != 0 ? 1U : 0U;
                    // The sign bit alone decides on the minus, for zeros as well.
                    EXPECT_EQ(text[0] == '-', sign != 0) << text;
                    if (decimals < 0) {
                        const std::size_t significant = static_cast<std::size_t>(-decimals);
                        // sign-or-blank, digits with a point after the first, E, sign, two digits
                        EXPECT_EQ(text.size(), significant + (significant > 1 ? 5U : 4U) + 1U)
                            << text;
                        // E, its sign and two digits end the text, so the exponent part has the
                        // same length for all values.
                        EXPECT_EQ(text[text.size() - 4], 'E') << text;
                    } else if (decimals > 0) {
                        const std::size_t point = text.find('.');
                        ASSERT_NE(point, std::string::npos) << text;
                        EXPECT_EQ(text.size() - point - 1U, static_cast<std::size_t>(decimals));
                        // At least one digit stands before the point, so a value below 1 starts
                        // with 0 and not with the point.
                        EXPECT_GT(point, signLength) << text;
                    } else {
                        EXPECT_EQ(text.find('.'), std::string::npos) << text;
                    }
                }
            }
        }
    }
}

TEST(DecimalsForField, NegativeDecimalsTakeTheirDigitsFromTheWidth) {
    struct Case {
        std::int16_t width;
        std::int16_t decimals;
        std::int16_t expected;
    };
    // With negative decimals the result depends on the width alone: a width below 8 counts as 8,
    // and 6 places go to the sign, the point and the exponent. Width 9 leaves 3 digits, hence -3,
    // whatever the -7 said. Width 25 gives -19, which formatReal6 later cuts to 11 digits.
    const std::vector<Case> cases = {
        {1, 0, 0},
        {0, 5, 5},
        {-3, 11, 11},
        {100, 32767, 32767},
        {0, -1, -2},
        {8, -1, -2},
        {9, -7, -3},
        {17, -1, -11},
        {25, -1, -19},
        {-32768, -1, -2},
        {32767, -32768, -32761},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimalsForField(c.width, c.decimals), c.expected)
            << c.width << ", " << c.decimals;
    }
}

TEST(DecimalsForField, AScientificTextFillsWidthsFromEightToSeventeen) {
    for (const Real6 value : {wholeReal6(31), negated(nearestReal6(1, 3)), kLargest, kSmallest}) {
        for (std::int16_t width = -3; width <= 30; ++width) {
            const std::string text = textOf(formatReal6(value, decimalsForField(width, -1)));
            // Below 8 the text is wider than its field, and above 17 there are no more digits to
            // add, so fieldPadding has to make up the rest.
            const std::int16_t expected = width < 8 ? 8 : width > 17 ? 17 : width;
            EXPECT_EQ(text.size(), static_cast<std::size_t>(expected)) << width << ": " << text;
        }
    }
}

// --- whole numbers below 10^11 -------------------------------------------------------------

void expectWholeNumberDigits(std::uint64_t n) {
    const std::string text = textOf(formatReal6(wholeReal6(n), 0));
    // ASSERT leaves only this helper, so the caller's loop goes on to the next number.
    ASSERT_EQ(text, std::to_string(n));
}

TEST(WholeNumbers, BelowTenToTheElevenComeOutExact) {
    // Numbers below 10^11 have at most eleven digits, so formatting has nothing to round away and
    // the text must be n itself.
    constexpr std::uint64_t kLimit = 100000000000;
    // Every number up to a bound, then a dense stride across the rest of the range.
    const std::uint64_t everyUpTo = kSampleDensely ? 200000 : 20000;
    // Both strides are odd and not multiples of 5, so the last digit runs through all ten values
    // instead of repeating a few.
    const std::uint64_t stride = kSampleDensely ? 19997 : 199999;
    for (std::uint64_t n = 0; n < everyUpTo; ++n) {
        expectWholeNumberDigits(n);
    }
    for (std::uint64_t n = everyUpTo; n < kLimit; n += stride) {
        expectWholeNumberDigits(n);
    }
}

TEST(WholeNumbers, AroundEveryPowerOfTenAndOfTwoBelowTenToTheEleven) {
    constexpr std::uint64_t kLimit = 100000000000;
    constexpr std::uint64_t kReach = 300;
    std::vector<std::uint64_t> centres;
    // 10^11 itself is included as a centre for the sake of the numbers just below it; the loop
    // further down cuts off those from kLimit on.
    for (std::uint64_t power = 1; power <= kLimit; power *= 10) {
        centres.push_back(power);
    }
    // At a power of two the exponent byte changes and with it the scaling that starts from it. The
    // last one below the limit is 2^36 = 68719476736.
    for (std::uint64_t power = 1; power < kLimit; power *= 2) {
        centres.push_back(power);
    }
    for (const std::uint64_t centre : centres) {
        // The subtraction is unsigned and would wrap for a small centre such as 1, so the range
        // then starts at 0.
        const std::uint64_t low = centre > kReach ? centre - kReach : 0;
        for (std::uint64_t n = low; n <= centre + kReach && n < kLimit; ++n) {
            expectWholeNumberDigits(n);
        }
    }
    expectWholeNumberDigits(kLimit - 1);
}

}  // namespace
}  // namespace trigroups::real6
