// Time per 8 lanes of each vector kernel's block loop, one dividend alone and 2 to 4 sharing the
// table's loads, over the whole range of the largest terms' trial divisors; and the core's
// clock, from a chain of dependent adds that takes one cycle each, to turn the times into
// cycles: cycles per 8 lanes = ns_per_8_lanes * GHz.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "app/divisor_blocks.h"
#include "app/divisor_kernels.h"

namespace {

using trigroups::DivisorKernelRow;
using trigroups::TermRun;

// The blocks of 8 that the largest terms count: from 8 up to the last below their bound, 46337.
constexpr std::int32_t kBlockFirst = 8;
constexpr std::int32_t kBlockEnd = 46336;
// The terms T(i), i from here on, 1024 of them in turn, so that the rare groups come as often as
// in the program's last terms.
constexpr std::uint32_t kFirstIndex = 64000;

void blockLoop(benchmark::State& state, const DivisorKernelRow& row, std::int32_t terms) {
    if (!trigroups::kernelSupported(row.kernel)) {
        state.SkipWithError("this CPU lacks the kernel");
        return;
    }
    if (terms > row.blocks->termsPerLoad) {
        state.SkipWithError("more dividends than the loop counts together");
        return;
    }
    trigroups::prepareDivisorKernel();
    std::array<std::int32_t, trigroups::kMostTermsPerLoad> counts{};
    std::uint32_t offset = 0;
    for (auto _ : state) {
        const std::uint32_t i = kFirstIndex + offset;
        row.blocks->countBlocks(trigroups::divisorTables(), TermRun{i * (i + 1U) / 2U, i + 1U},
                                kBlockFirst, kBlockEnd,
                                std::span(counts).first(static_cast<std::size_t>(terms)));
        benchmark::DoNotOptimize(counts);
        offset = (offset + 1U) & 1023U;
    }
    const double units = static_cast<double>(kBlockEnd - kBlockFirst) / 8.0 * terms;
    state.counters["ns_per_8_lanes"] = benchmark::Counter(
        units * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Adds that each wait for the one before: one cycle each on every x86-64 core.
void dependentAdds(benchmark::State& state) {
    constexpr std::int64_t kAdds = 1 << 20;
    for (auto _ : state) {
        std::uint64_t x = 0;
        for (std::int64_t k = 0; k < kAdds; k += 4) {
#if defined(__x86_64__)
            asm volatile("add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0" : "+r"(x));
#else
            benchmark::DoNotOptimize(x += 4);
#endif
        }
        benchmark::DoNotOptimize(x);
    }
    state.counters["GHz"] = benchmark::Counter(static_cast<double>(kAdds) * 1e-9,
                                               benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(dependentAdds);

[[maybe_unused]] const bool kRegistered = [] {
    for (const DivisorKernelRow& row : trigroups::divisorKernelTable()) {
        if (row.blocks == nullptr) {
            continue;
        }
        for (std::int32_t terms = 1; terms <= row.blocks->termsPerLoad; ++terms) {
            benchmark::RegisterBenchmark(
                (std::string("blockLoop/") + row.name + "/terms:" + std::to_string(terms)).c_str(),
                [&row, terms](benchmark::State& state) { blockLoop(state, row, terms); });
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
