// The worked values of the six-byte real: byte images, rounding, range ends and errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "real6/real6.h"
#include "tests/support/real6_hex.h"

namespace trigroups {
namespace {

using real6::exactFromInt32;

// The first byte is the exponent e, the top bit of the last byte is the sign, and the other 39
// bits are the fraction, lowest byte first. With every fraction bit set this is (2^40 - 1) *
// 2^(255 - 168), so its last place is worth 2^87.
constexpr const char* kLargest = "FF FF FF FF FF 7F";
// Exponent byte 0 alone makes a value zero; rows below also use zeros whose other bits are set.
constexpr const char* kZero = "00 00 00 00 00 00";
// The leading significand bit is implied, not stored: 2^39 * 2^(129 - 168) = 1, so the fraction
// bytes are 0.
constexpr const char* kOne = "81 00 00 00 00 00";

Real6Result ok(const char* hex) {
    return Real6Result{real6FromHex(hex), 0};
}
// Pairs the code with a value-initialised Real6, so a failing row names only its error.
Real6Result err(std::uint16_t code) {
    return Real6Result{Real6{}, code};
}

// For 35 = 1.09375 * 2^5 the exponent byte is 129 + 5 = 86 hex, and 0.09375 * 128 = 12 gives the
// last byte 0C. The most negative integer is written as a difference because 2147483648 does not
// fit a 32-bit int; its magnitude 2^31 takes exponent A0.
TEST(Real6FromInt32, GivesTheByteImages) {
    const struct {
        std::int32_t n;
        const char* bytes;
    } cases[] = {
        {0, kZero},
        {1, kOne},
        {-1, "81 00 00 00 00 80"},
        {2, "82 00 00 00 00 00"},
        {6, "83 00 00 00 00 40"},
        {35, "86 00 00 00 00 0C"},
        {100, "87 00 00 00 00 48"},
        {2147483647, "9F 00 FE FF FF 7F"},
        {-2147483647 - 1, "A0 00 00 00 00 80"},
        {210, "88 00 00 00 00 52"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exactFromInt32(c.n), real6FromHex(c.bytes)) << c.n;
    }
}

TEST(Real6Format, ValuesThatNoIntegerGives) {
    // 0.5, 2^40 and the largest value, reached by exact operations.
    EXPECT_EQ(real6::tryDivide(exactFromInt32(1), exactFromInt32(2)), ok("80 00 00 00 00 00"));
    // The product 2^40 is beyond a 32-bit integer, so only an operation can reach it: 129 + 40 =
    // 169 is the exponent byte A9.
    EXPECT_EQ(real6::tryMultiply(exactFromInt32(1 << 20), exactFromInt32(1 << 20)),
              ok("A9 00 00 00 00 00"));
    // D6 is 2^85, a quarter of the last place of the largest value, and its exponent is 41 below
    // 255, so every byte of the first operand must survive.
    EXPECT_EQ(real6::trySubtract(real6FromHex(kLargest), real6FromHex("D6 00 00 00 00 00")),
              ok(kLargest));
}

// One row for an operation with two operands; the label is printed on failure, and the expected
// result carries either a value or an error code.
struct BinaryCase {
    const char* what;
    const char* a;
    const char* b;
    Real6Result expected;
};

// The four operations share one signature, so a plain function pointer selects the one under test.
// Operands go in as a, then b, which matters for subtraction and division. EXPECT_EQ lets the
// later rows run after a mismatch.
void expectAll(Real6Result (*operation)(Real6, Real6), const std::vector<BinaryCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(operation(real6FromHex(c.a), real6FromHex(c.b)), c.expected) << c.what;
    }
}

// At exponent A9 the last place is worth 2, so adding 1 is an exact half and goes up; at AA it is
// worth 4 and the same 1 is lost. An operand with exponent 0 hands back the other one byte for
// byte. With two zeros a comes back, so the check of b has to precede that of a. D7 is 2^86, half
// the last place of the largest value: the tie carries out of the significand and would need
// exponent 256.
TEST(Real6Add, RoundsSumsAndKeepsOperandsWhereTheStepsReturnThem) {
    expectAll(
        real6::tryAdd,
        {
            {"1 + 1", kOne, kOne, ok("82 00 00 00 00 00")},
            {"2^40 + 1, half away from zero", "A9 00 00 00 00 00", kOne, ok("A9 01 00 00 00 00")},
            {"2^40 + 3", "A9 01 00 00 00 00", kOne, ok("A9 02 00 00 00 00")},
            {"2^41 + 1", "AA 00 00 00 00 00", kOne, ok("AA 00 00 00 00 00")},
            {"2^41 + 2", "AA 00 00 00 00 00", "82 00 00 00 00 00", ok("AA 01 00 00 00 00")},
            {"2^41 + 6", "AA 01 00 00 00 00", "82 00 00 00 00 00", ok("AA 02 00 00 00 00")},
            {"exponents 41 apart", "A9 00 00 00 00 00", "80 FF FF FF FF 7F",
             ok("A9 00 00 00 00 00")},
            {"41 apart, small first", "80 FF FF FF FF 7F", "A9 00 00 00 00 80",
             ok("A9 00 00 00 00 80")},
            {"40 apart grows by one unit", "A9 00 00 00 00 00", "81 FF FF FF FF 7F",
             ok("A9 01 00 00 00 00")},
            {"-3 + 2, equal exponents", "82 00 00 00 00 C0", "82 00 00 00 00 00",
             ok("81 00 00 00 00 80")},
            {"6 + -6 is a plain zero", "83 00 00 00 00 40", "83 00 00 00 00 C0", ok(kZero)},
            {"b with exponent 0 gives a", "87 00 00 00 00 48", "00 12 34 56 78 9A",
             ok("87 00 00 00 00 48")},
            {"a with exponent 0 gives b", "00 12 34 56 78 9A", "87 00 00 00 00 C8",
             ok("87 00 00 00 00 C8")},
            {"two zeros give a", "00 11 00 00 00 80", "00 22 00 00 00 00", ok("00 11 00 00 00 80")},
            {"largest + largest", kLargest, kLargest, err(kErrorRealOverflow)},
            {"carry of the rounding past exponent 255", kLargest, "D7 00 00 00 00 00",
             err(kErrorRealOverflow)},
            {"largest + 0.5 ulp of it, negative", "FF FF FF FF FF FF", "D7 00 00 00 00 80",
             err(kErrorRealOverflow)},
        });
}

// In the first row the result's last place is 2^-40, and the tail 129 * 2^-48 is 129/256 of it.
// That tail is dropped during alignment, so the expected value is 1 - 2^-9 and not the nearest
// one. Results too small for exponent 1 become a plain zero without an error: 1.5 * 2^-128 -
// 2^-128 = 2^-129 would need exponent 0.
TEST(Real6Subtract, DropsAlignedBitsAndUnderflowsToZero) {
    expectAll(
        real6::trySubtract,
        {
            {"1 - (2^-9 + 129 * 2^-48)", kOne, "78 81 00 00 00 00", ok("80 00 00 00 80 7F")},
            {"1.5 * 2^-128 - 2^-128", "01 00 00 00 00 40", "01 00 00 00 00 00", ok(kZero)},
            {"x - x", "9F 00 FE FF FF 7F", "9F 00 FE FF FF 7F", ok(kZero)},
            {"largest - largest", kLargest, kLargest, ok(kZero)},
            {"1 - 0.5", kOne, "80 00 00 00 00 00", ok("80 00 00 00 00 00")},
            {"0.5 - 1", "80 00 00 00 00 00", kOne, ok("80 00 00 00 00 80")},
            {"zero minus b gives b inverted", "00 11 00 00 00 00", kOne, ok("81 00 00 00 00 80")},
            {"a minus zero gives a", kOne, "00 FF FF FF FF FF", ok(kOne)},
            {"41 apart returns the inverted large operand", "80 00 00 00 00 00",
             "A9 00 00 00 00 00", ok("A9 00 00 00 00 80")},
            {"largest - -largest", kLargest, "FF FF FF FF FF FF", err(kErrorRealOverflow)},
            {"2^-127 - (2^-127 - 2^-167) would need exponent 0", "02 00 00 00 00 00",
             "01 FF FF FF FF 7F", ok(kZero)},
        });
}

// In the exact half rows (1 + 2^-39) * 1.5 lies one and a half last places above 1.5, and becomes
// two; the sign does not change the size of the step. A zero operand gives six zero bytes whatever
// its other bits, unlike addition, which can return an operand's bits. Underflow gives zero with
// error 0, while overflow is an error.
TEST(Real6Multiply, RoundsHalfAwayAndMeetsTheRangeEnds) {
    expectAll(real6::tryMultiply,
              {
                  {"6 * 35", "83 00 00 00 00 40", "86 00 00 00 00 0C", ok("88 00 00 00 00 52")},
                  {"-6 * 35", "83 00 00 00 00 C0", "86 00 00 00 00 0C", ok("88 00 00 00 00 D2")},
                  {"exact half goes up", "81 01 00 00 00 00", "81 00 00 00 00 40",
                   ok("81 02 00 00 00 40")},
                  {"exact half goes away from zero", "81 01 00 00 00 80", "81 00 00 00 00 40",
                   ok("81 02 00 00 00 C0")},
                  {"(2 - 2^-39)^2 keeps 80 bits", "81 FF FF FF FF 7F", "81 FF FF FF FF 7F",
                   ok("82 FE FF FF FF 7F")},
                  {"rounding up to 2^40 moves to the next exponent", "81 06 00 F0 FF 3F",
                   "81 8A E3 B8 AA 2A", ok("82 00 00 00 00 00")},
                  {"largest * 2", kLargest, "82 00 00 00 00 00", err(kErrorRealOverflow)},
                  {"2^-128 * 0.5", "01 00 00 00 00 00", "80 00 00 00 00 00", ok(kZero)},
                  {"2^-128 * 1", "01 00 00 00 00 00", kOne, ok("01 00 00 00 00 00")},
                  {"zero with other bits", "00 FF FF FF FF FF", kOne, ok(kZero)},
                  {"by zero with other bits", kOne, "00 00 00 00 00 80", ok(kZero)},
              });
}

// The divisor is checked before the dividend, so 0 / 0 raises the division error instead of giving
// 0. For 1 / 3 the fraction bits repeat as AA and the part cut off is two thirds of a last place,
// hence the final AB in the lowest byte.
TEST(Real6Divide, RoundsToNearestAndRaisesItsErrors) {
    expectAll(
        real6::tryDivide,
        {
            {"1 / 0", kOne, kZero, err(kErrorDivisionByZero)},
            {"0 / 0", kZero, kZero, err(kErrorDivisionByZero)},
            {"1 / zero with other bits", kOne, "00 FF FF FF FF 7F", err(kErrorDivisionByZero)},
            {"0 / 1", kZero, kOne, ok(kZero)},
            {"1 / 3", kOne, "82 00 00 00 00 40", ok("7F AB AA AA AA 2A")},
            {"2 / 3", "82 00 00 00 00 00", "82 00 00 00 00 40", ok("80 AB AA AA AA 2A")},
            {"-7 / 2", "83 00 00 00 00 E0", "82 00 00 00 00 00", ok("82 00 00 00 00 E0")},
            {"-7 / -2", "83 00 00 00 00 E0", "82 00 00 00 00 80", ok("82 00 00 00 00 60")},
            {"210 / 35", "88 00 00 00 00 52", "86 00 00 00 00 0C", ok("83 00 00 00 00 40")},
            {"largest / 0.5", kLargest, "80 00 00 00 00 00", err(kErrorRealOverflow)},
            {"2^-128 / 2", "01 00 00 00 00 00", "82 00 00 00 00 00", ok(kZero)},
            {"equal significands divide exactly", "81 FF FF FF FF 7F", "80 FF FF FF FF 7F",
             ok("82 00 00 00 00 00")},
        });
}

// Among negative values the larger magnitude is the lesser. The last byte holds the top fraction
// bits, so 01 there outranks four FF bytes before it; comparing bytes from the front would reverse
// that row.
TEST(Real6Compare, OrdersBySignThenMagnitude) {
    const struct {
        const char* a;
        const char* b;
        Real6Order expected;
    } cases[] = {
        {"81 00 00 00 00 80", kZero, Real6Order::less},
        {kZero, kZero, Real6Order::equal},
        {kLargest, kLargest, Real6Order::equal},
        {"82 00 00 00 00 80", "81 00 00 00 00 80", Real6Order::less},
        {"81 00 00 00 00 80", "82 00 00 00 00 80", Real6Order::greater},
        {kOne, "82 00 00 00 00 00", Real6Order::less},
        {"81 FF FF FF FF 7F", "82 00 00 00 00 00", Real6Order::less},
        {"81 01 00 00 00 00", kOne, Real6Order::greater},
        {"81 00 00 00 00 01", "81 FF FF FF FF 00", Real6Order::greater},
        // Exponent 0: the fraction is ignored, the sign bit is not.
        {"00 FF FF FF FF 7F", kZero, Real6Order::equal},
        {"00 00 00 00 00 80", kZero, Real6Order::less},
        {"00 12 00 00 00 80", "00 34 00 00 00 80", Real6Order::equal},
        {"00 00 00 00 00 80", "01 00 00 00 00 80", Real6Order::greater},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(real6::orderOf(real6FromHex(c.a), real6FromHex(c.b)), c.expected)
            << c.a << " vs " << c.b;
    }
}

// The range is judged after the fraction is dropped: -2147483648.5 still fits, while -2147483649
// does not. Exponent A0 means a magnitude of at least 2^31, which only a negative value may have,
// and only when its integer part is exactly 2^31.
TEST(Real6Trunc, RoundsTowardZeroWithinThe32BitRange) {
    const struct {
        const char* a;
        std::int32_t value;
        std::uint16_t error;
    } cases[] = {
        {"9F 00 FF FF FF 7F", 2147483647, 0},       // 2147483647.5
        {"A0 80 00 00 00 80", -2147483647 - 1, 0},  // -2147483648.5
        {"A0 00 00 00 00 80", -2147483647 - 1, 0},  // -2147483648
        {"80 00 00 00 C0 7F", 0, 0},                // 0.9990234375
        {"80 00 00 00 00 80", 0, 0},                // -0.5
        {"82 00 00 00 00 E0", -3, 0},               // -3.5
        {"00 FF FF FF FF FF", 0, 0},                // exponent 0
        {kOne, 1, 0},
        {"A0 00 00 00 00 00", 0, kErrorInvalidOperation},  // 2147483648
        {"A0 00 01 00 00 80", 0, kErrorInvalidOperation},  // -2147483649
        {"A0 FF FF FF FF 7F", 0, kErrorInvalidOperation},  // just below 2^32
        {"A1 00 00 00 00 00", 0, kErrorInvalidOperation},  // 2^32
        {kLargest, 0, kErrorInvalidOperation},
    };
    for (const auto& c : cases) {
        const Int32Result result = real6::tryTrunc(real6FromHex(c.a));
        EXPECT_EQ(result.error, c.error) << c.a;
        // The value beside an error is not compared, so the 0 in the failing rows asserts nothing.
        if (c.error == 0) {
            EXPECT_EQ(result.value, c.value) << c.a;
        }
    }
}

// Exponent 0 is looked at before the sign: a zero with its sign bit set comes back unchanged,
// whereas 01 with the sign bit is -2^-128 and is refused. The rows for 4 and 2 cover an even and
// an odd power of two.
TEST(Real6Sqrt, GivesTheWorkedRoots) {
    const struct {
        const char* a;
        Real6Result expected;
    } cases[] = {
        {kZero, ok(kZero)},
        {"00 12 34 56 78 9A", ok("00 12 34 56 78 9A")},
        {"00 00 00 00 00 80", ok("00 00 00 00 00 80")},
        {"81 00 00 00 00 80", err(kErrorInvalidOperation)},
        {"01 00 00 00 00 80", err(kErrorInvalidOperation)},
        {kOne, ok(kOne)},
        {"83 00 00 00 00 00", ok("82 00 00 00 00 00")},  // 4
        {"7F 00 00 00 00 00", ok("80 00 00 00 00 00")},  // 0.25
        {"82 00 00 00 00 00", ok("81 FA 33 F3 04 35")},  // 2
        {"82 00 00 00 00 40", ok("81 C3 42 D7 B3 5D")},  // 3
    };
    for (const auto& c : cases) {
        EXPECT_EQ(real6::trySqrt(real6FromHex(c.a)), c.expected) << c.a;
    }
}

// Each square is also a triangular number, such as 36 = 6 * 6 = 8 * 9 / 2, and 1631432881 is the
// last one within 32 bits. The expected roots are built from integers, so a root off by one last
// place fails.
TEST(Real6Sqrt, SquareTriangularNumbersHaveExactRoots) {
    const struct {
        std::int32_t square;
        std::int32_t root;
    } cases[] = {{36, 6},         {1225, 35},       {41616, 204},
                 {1413721, 1189}, {48024900, 6930}, {1631432881, 40391}};
    for (const auto& c : cases) {
        // The parentheses around the expected result keep the comma in its braces from splitting
        // the macro's arguments.
        EXPECT_EQ(real6::trySqrt(exactFromInt32(c.square)),
                  (Real6Result{exactFromInt32(c.root), 0}))
            << c.square;
    }
}

}  // namespace
}  // namespace trigroups
