// Sweeps over the first answer's (x, j) pairs, x = T(i) and j up to the program's bound, spread
// over the machine's cores: the exhaustive tests take every i, the quick ones a sample.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "real6/real6.h"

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

// Runs check(x) for x = T(i), i = 2, 2 + step, ... up to 65535, the terms dealt out in turn to
// one thread per core so that each gets small and large terms alike. check returns the number
// of failures for x and the divisor of one of them.
inline SweepFailure sweepTerms(
    std::int32_t step, const std::function<std::uint64_t(std::uint32_t, std::int32_t&)>& check) {
    const unsigned threadCount = std::max(1U, std::thread::hardware_concurrency());
    std::vector<SweepFailure> failures(threadCount);
    std::vector<std::thread> threads;
    std::atomic<std::int32_t> next{0};
    for (unsigned t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            SweepFailure& mine = failures[t];
            for (;;) {
                const std::int32_t slot = next.fetch_add(1);
                const std::int32_t i = 2 + slot * step;
                if (i > kLastTermBelow2To31) {
                    return;
                }
                const std::uint32_t x = triangular(i);
                std::int32_t failedJ = 0;
                const std::uint64_t failed = check(x, failedJ);
                if (failed != 0 && mine.count == 0) {
                    mine.firstX = x;
                    mine.firstJ = failedJ;
                }
                mine.count += failed;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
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

}  // namespace trigroups
