// Sweeps over the first answer's (x, j) pairs, x = T(i) and j up to the program's bound, spread
// over the machine's cores: the exhaustive tests take every i, the quick ones a sample.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "real6/real6.h"
#include "tests/support/for_each_slot.h"

namespace trigroups {

inline constexpr std::int32_t kLastTermBelow2To31 = 65535;

inline std::uint32_t triangular(std::int32_t i) {
    const auto k = static_cast<std::uint32_t>(i);
    return k * (k + 1U) / 2U;
}

// The program's last trial divisor for x: trunc(sqrt(x)) in Real6.
inline std::int32_t trialBound(std::uint32_t x) {
    const Real6 root = real6::trySqrt(real6::exactFromInt32(static_cast<std::int32_t>(x))).value;
    return real6::tryTrunc(root).value;
}

// "x / j is whole" by the general Real6 steps of the loop.
inline bool real6QuotientIsWhole(std::uint32_t x, std::int32_t j) {
    const Real6 quotient = real6::tryDivide(real6::exactFromInt32(static_cast<std::int32_t>(x)),
                                            real6::exactFromInt32(j))
                               .value;
    const std::int32_t whole = real6::tryTrunc(quotient).value;
    return real6::orderOf(quotient, real6::exactFromInt32(whole)) == Real6Order::equal;
}

struct SweepFailure {
    std::uint64_t count = 0;
    std::uint32_t firstX = 0;
    std::int32_t firstJ = 0;
};

// The failures of all threads: their number, and the first one found.
inline SweepFailure allFailures(const std::vector<SweepFailure>& failures) {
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

// Adds failed failures to the thread's record, keeping the first one's x and j.
inline void recordFailures(SweepFailure& mine, std::uint64_t failed, std::uint32_t x,
                           std::int32_t j) {
    if (failed != 0 && mine.count == 0) {
        mine.firstX = x;
        mine.firstJ = j;
    }
    mine.count += failed;
}

// Runs check(x) for x = T(i), i = 2, 2 + step, ... up to 65535, the terms dealt out in turn to
// one thread per core so that each gets small and large terms alike. check returns the number
// of failures for x and the divisor of one of them.
inline SweepFailure sweepTerms(
    std::int32_t step, const std::function<std::uint64_t(std::uint32_t, std::int32_t&)>& check) {
    const std::int32_t count = (kLastTermBelow2To31 - 2) / step + 1;
    return allFailures(forEachSlot<SweepFailure>(count, [&](std::int32_t slot, SweepFailure& mine) {
        const std::uint32_t x = triangular(2 + slot * step);
        std::int32_t failedJ = 0;
        const std::uint64_t failed = check(x, failedJ);
        recordFailures(mine, failed, x, failedJ);
    }));
}

}  // namespace trigroups
