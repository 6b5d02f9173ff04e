// Time per operation of the six-byte real on the operands of the first answer's trial
// division (integer dividends below 2^31, divisors up to 46341), beside a plain 32-bit
// remainder on the same operands: the operations as the program calls them (real6_checked.h),
// whose inline steps the library's out-of-line try operations share.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

#include "real6/real6_checked.h"

namespace {

using trigroups::Real6;

// No operation here fails, so the location is never printed.
constexpr trigroups::ErrorLocation kBenchSite{0xBE, 0x0C};

constexpr std::size_t kOperandCount = 4096;  // a power of two, small enough for the L1 cache

struct Operands {
    std::array<std::int32_t, kOperandCount> dividends;
    std::array<std::int32_t, kOperandCount> divisors;
    std::array<Real6, kOperandCount> quotients;
    std::array<Real6, kOperandCount> wholeQuotients;
};

const Operands& operands() {
    static const Operands built = [] {
        Operands o{};
        std::mt19937 random(12345);
        for (std::size_t i = 0; i < kOperandCount; ++i) {
            o.dividends[i] = static_cast<std::int32_t>(random() % 2147483647U) + 1;
            o.divisors[i] = static_cast<std::int32_t>(2U + random() % 46340U);
            o.quotients[i] = trigroups::divide(trigroups::fromInt32(o.dividends[i]),
                                               trigroups::fromInt32(o.divisors[i]), kBenchSite);
            o.wholeQuotients[i] = trigroups::fromInt32(o.dividends[i] / o.divisors[i]);
        }
        return o;
    }();
    return built;
}

template <typename Step>
void runOverOperands(benchmark::State& state, Step step) {
    const Operands& o = operands();
    std::size_t i = 0;
    for (auto _ : state) {
        step(o, i);
        i = (i + 1U) & (kOperandCount - 1U);
    }
    state.SetItemsProcessed(state.iterations());
}

// What the loop itself costs: one operand read.
void loopOverhead(benchmark::State& state) {
    runOverOperands(
        state, [](const Operands& o, std::size_t i) { benchmark::DoNotOptimize(o.dividends[i]); });
}
BENCHMARK(loopOverhead);

void remainderBaseline(benchmark::State& state) {
    runOverOperands(state, [](const Operands& o, std::size_t i) {
        benchmark::DoNotOptimize(static_cast<std::uint32_t>(o.dividends[i]) %
                                 static_cast<std::uint32_t>(o.divisors[i]));
    });
}
BENCHMARK(remainderBaseline);

void fromInt32(benchmark::State& state) {
    runOverOperands(state, [](const Operands& o, std::size_t i) {
        benchmark::DoNotOptimize(trigroups::fromInt32(o.dividends[i]));
    });
}
BENCHMARK(fromInt32);

void divideIntegers(benchmark::State& state) {
    runOverOperands(state, [](const Operands& o, std::size_t i) {
        benchmark::DoNotOptimize(trigroups::divide(
            trigroups::fromInt32(o.dividends[i]), trigroups::fromInt32(o.divisors[i]), kBenchSite));
    });
}
BENCHMARK(divideIntegers);

void trunc(benchmark::State& state) {
    runOverOperands(state, [](const Operands& o, std::size_t i) {
        benchmark::DoNotOptimize(trigroups::trunc(o.quotients[i], kBenchSite));
    });
}
BENCHMARK(trunc);

void compare(benchmark::State& state) {
    runOverOperands(state, [](const Operands& o, std::size_t i) {
        benchmark::DoNotOptimize(trigroups::compare(o.quotients[i], o.wholeQuotients[i]));
    });
}
BENCHMARK(compare);

void sqrtOfInteger(benchmark::State& state) {
    runOverOperands(state, [](const Operands& o, std::size_t i) {
        benchmark::DoNotOptimize(trigroups::sqrt(trigroups::fromInt32(o.dividends[i]), kBenchSite));
    });
}
BENCHMARK(sqrtOfInteger);

}  // namespace

BENCHMARK_MAIN();
