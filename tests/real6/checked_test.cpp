// The operations as the program calls them (real6_checked.h), which run the arithmetic's inline
// steps themselves: the same values as the library's try operations on sampled operands, and
// each error stops the run with its number at the location the call names.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "real6/real6_checked.h"
#include "tests/support/child_run.h"
#include "tests/support/console_fixture.h"
#include "tests/support/real6_exact.h"
#include "tests/support/real6_hex.h"

namespace trigroups::fake {
namespace {

using CheckedTest = ConsoleTest;

// The two halves reappear as 7E57:00C5 in the message the stop test expects.
constexpr ErrorLocation kCallSite{0x7E57, 0x00C5};

// The fixed seed repeats the same operands on every run. Both exponents step through 64 values, so
// all 4096 pairs occur within the first 4096 samples; the shift by 25 leaves the 39 bits of a
// fraction.
TEST_F(CheckedTest, GiveTheValuesOfTheTryOperations) {
    std::mt19937_64 generator(89);
    for (std::uint32_t sample = 0; sample < 20'000U; ++sample) {
        // Exponent bytes 96 to 159: no sum, product or quotient leaves the range.
        const Real6 a = real6FromParts(96U + sample % 64U, (sample & 1U) != 0, generator() >> 25U);
        const Real6 b =
            real6FromParts(96U + (sample / 64U) % 64U, (sample & 2U) != 0, generator() >> 25U);
        ASSERT_EQ(add(a, b, kCallSite), real6::tryAdd(a, b).value);
        ASSERT_EQ(subtract(a, b, kCallSite), real6::trySubtract(a, b).value);
        ASSERT_EQ(multiply(a, b, kCallSite), real6::tryMultiply(a, b).value);
        ASSERT_EQ(divide(a, b, kCallSite), real6::tryDivide(a, b).value);
        ASSERT_EQ(compare(a, b), real6::orderOf(a, b));
        // The sign stays clear because the root of a negative value would stop the run.
        const Real6 magnitude = real6FromParts(64U + sample % 128U, false, generator() >> 25U);
        ASSERT_EQ(sqrt(magnitude, kCallSite), real6::trySqrt(magnitude).value);
        const auto n = static_cast<std::int32_t>(generator());
        ASSERT_EQ(fromInt32(n), real6::exactFromInt32(n));
        // A 40-bit significand holds any 32-bit integer exactly, so the round trip must return n
        // itself.
        ASSERT_EQ(trunc(fromInt32(n), kCallSite), n);
    }
}

// The call is stored, not made, so that it can run later inside the child.
struct StopCase {
    const char* name;
    std::function<void()> call;
    int error;
};

// An error ends the process, so each call gets a child of its own, whose exit status must be the
// error number. The lambdas capture the operands by reference, so these must outlive the loop.
TEST_F(CheckedTest, StopTheRunWithTheirErrors) {
    const Real6 largest = real6FromHex("FF FF FF FF FF 7F");
    const Real6 one = real6FromHex("81 00 00 00 00 00");
    const StopCase cases[] = {
        {"add", [&] { static_cast<void>(add(largest, largest, kCallSite)); }, 205},
        {"subtract", [&] { static_cast<void>(subtract(largest, negated(largest), kCallSite)); },
         205},
        {"multiply", [&] { static_cast<void>(multiply(largest, fromInt32(2), kCallSite)); }, 205},
        {"divide", [&] { static_cast<void>(divide(one, Real6{}, kCallSite)); }, 200},
        {"sqrt", [&] { static_cast<void>(sqrt(negated(one), kCallSite)); }, 207},
        {"trunc", [&] { static_cast<void>(trunc(largest, kCallSite)); }, 207},
    };
    for (const StopCase& c : cases) {
        const ChildOutcome outcome = runInChild([&c] {
            // Runs in the child before the call, so nothing started here carries over to the next
            // case.
            start();
            c.call();
        });
        // The status is only meaningful if the child exited by itself, hence ASSERT here and
        // EXPECT below.
        ASSERT_TRUE(outcome.exited) << c.name;
        EXPECT_EQ(outcome.status, c.error) << c.name;
        EXPECT_EQ(outcome.output(),
                  "Runtime error " + std::to_string(c.error) + " at 7E57:00C5.\r\n")
            << c.name;
    }
}

}  // namespace
}  // namespace trigroups::fake
