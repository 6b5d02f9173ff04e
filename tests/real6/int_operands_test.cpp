// The integer-operand forms against the core operations they stand for.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "real6/real6.h"
#include "real6/real6_int_operands.h"

namespace trigroups::real6 {
namespace {

TEST(IntegerOperandForms, AgreeWithTheGeneralOperations) {
    std::mt19937 random(11);
    std::vector<Bits> values = {fromInt32Bits(1), fromInt32Bits(2), fromInt32Bits(INT32_MAX),
                                loadBits(Real6{{0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}),
                                loadBits(Real6{{0x9F, 0x01, 0, 0, 0, 0}})};
    for (int k = 0; k < 200000; ++k) {
        // Positive values from 1 up to below 2^31, with random fraction bits.
        const std::uint64_t exponent = 129U + random() % 31U;
        const std::uint64_t fraction =
            ((std::uint64_t{random()} << 32U) | random()) & ((std::uint64_t{1} << 39U) - 1U);
        // Often whole: clear the low bits.
        const auto zeroLow = static_cast<std::uint32_t>(random() % 40U);
        values.push_back(exponent | (((fraction >> zeroLow) << zeroLow) << 8U));
    }
    for (Bits q : values) {
        const Real6 value = storeBits(q);
        const Int32Result whole = tryTrunc(value);
        ASSERT_EQ(whole.error, 0U);
        EXPECT_EQ(storeBits(fromInt32Bits(whole.value)), exactFromInt32(whole.value));
        // The trial loop's root test: whether q is its own whole part.
        EXPECT_EQ(equalBits(q, fromInt32Bits(whole.value)),
                  orderOf(value, exactFromInt32(whole.value)) == Real6Order::equal);
        EXPECT_EQ(truncBits(q).value, whole.value);
    }
    const Bits zeros[] = {0, loadBits(Real6{{0, 1, 0, 0, 0, 0x80}}),
                          loadBits(Real6{{0, 0, 0, 0, 0, 0x80}})};
    for (Bits a : zeros) {
        for (Bits b : zeros) {
            EXPECT_TRUE(equalBits(a, b));
        }
        EXPECT_FALSE(equalBits(a, fromInt32Bits(1)));
    }
    EXPECT_FALSE(equalBits(fromInt32Bits(1), fromInt32Bits(-1)));
    EXPECT_TRUE(equalBits(fromInt32Bits(46340), fromInt32Bits(46340)));
}

}  // namespace
}  // namespace trigroups::real6
