// The first answer's trial loop as its steps are defined, in Real6 and in plain integers, and
// sweeps over its terms x = T(i), spread over the machine's cores.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "real6/real6.h"
#include "tests/support/for_each_slot.h"
#include "tests/support/plain_divisor_count.h"

namespace trigroups {

inline constexpr std::int32_t kLastTermBelow2To31 = 65535;

// The host's square root, mended to the exact integer root.
inline std::uint32_t integerRoot(std::uint32_t x) {
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(x)));
    while (root * root > x) {
        --root;
    }
    while ((root + 1U) * (root + 1U) <= x) {
        ++root;
    }
    return static_cast<std::uint32_t>(root);
}

inline Real6 real6Of(std::uint32_t x) {
    return real6::exactFromInt32(static_cast<std::int32_t>(x));
}

// The bound test: fromInt32(j) <= sqrt(fromInt32(x)).
inline bool real6BoundHolds(std::uint32_t x, std::int32_t j) {
    const Real6 root = real6::trySqrt(real6Of(x)).value;
    return real6::orderOf(real6::exactFromInt32(j), root) != Real6Order::greater;
}

// The root test: fromInt32(j) equals sqrt(fromInt32(x)).
inline bool real6RootTestHolds(std::uint32_t x, std::int32_t j) {
    const Real6 root = real6::trySqrt(real6Of(x)).value;
    return real6::orderOf(real6::exactFromInt32(j), root) == Real6Order::equal;
}

// The divisibility test: divide(x, j) compares equal to fromInt32 of its truncation.
inline bool real6QuotientIsWhole(std::uint32_t x, std::int32_t j) {
    const Real6 quotient = real6::tryDivide(real6Of(x), real6::exactFromInt32(j)).value;
    const std::int32_t whole = real6::tryTrunc(quotient).value;
    // The loop divides a second time; the division is pure, so its quotient is this one.
    return real6::orderOf(quotient, real6::exactFromInt32(whole)) == Real6Order::equal;
}

// The loop itself, every step in Real6: divisorCount from 2, j from 2 while the bound test
// holds, 1 for the root and 2 for any other j whose quotient is whole.
inline std::int32_t literalTrialCount(std::uint32_t x) {
    std::int32_t count = 2;
    for (std::int32_t j = 2; real6BoundHolds(x, j); ++j) {
        if (real6QuotientIsWhole(x, j)) {
            count += real6RootTestHolds(x, j) ? 1 : 2;
        }
    }
    return count;
}

struct SweepFailure {
    std::uint64_t count = 0;
    std::uint32_t firstX = 0;
    std::int32_t firstJ = 0;
};

// Runs check(i) for i = 2, 2 + step, ... up to 65535, the terms dealt out in turn to one thread
// per core so that each gets small and large terms alike. check returns the number of failures
// for T(i) and the divisor of one of them; the result holds their total and the first one found.
inline SweepFailure sweepTerms(
    std::int32_t step, const std::function<std::uint64_t(std::int32_t, std::int32_t&)>& check) {
    const std::int32_t count = (kLastTermBelow2To31 - 2) / step + 1;
    const std::vector<SweepFailure> failures =
        forEachSlot<SweepFailure>(count, [&](std::int32_t slot, SweepFailure& mine) {
            const std::int32_t i = 2 + slot * step;
            std::int32_t failedJ = 0;
            const std::uint64_t failed = check(i, failedJ);
            if (failed != 0 && mine.count == 0) {
                mine.firstX = triangular(i);
                mine.firstJ = failedJ;
            }
            mine.count += failed;
        });
    SweepFailure total;
    for (const SweepFailure& f : failures) {
        if (f.count != 0 && total.count == 0) {
            total.firstX = f.firstX;
            total.firstJ = f.firstJ;
        }
        total.count += f.count;
    }
    return total;
}

// The divisibility test against x % j for every j of the loop of x = T(i), 2 up to the integer
// root of x.
inline std::uint64_t divisibilityAgainstRemainder(std::int32_t i, std::int32_t& failedJ) {
    const std::uint32_t x = triangular(i);
    std::uint64_t failed = 0;
    const auto root = static_cast<std::int32_t>(integerRoot(x));
    for (std::int32_t j = 2; j <= root; ++j) {
        if (real6QuotientIsWhole(x, j) != (x % static_cast<std::uint32_t>(j) == 0)) {
            failedJ = j;
            ++failed;
        }
    }
    return failed;
}

}  // namespace trigroups
