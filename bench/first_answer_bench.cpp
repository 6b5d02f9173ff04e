// The first answer's worst input, n = 65535, in its parts: the sieve of the divisor counts, the
// whole sum (the sieve, then the Real6 sums, one term at a time), and the decimal text of the
// sum. bench/worst_case.py adds the process's start-up, from a trivial run, to make the run.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/divisor_sum.h"
#include "app/program_state.h"
#include "app/term_divisor_counts.h"
#include "real6/real6.h"
#include "real6/real6_output.h"

namespace {

using trigroups::kLastTermIndex;

void sieve(benchmark::State& state) {
    for (auto _ : state) {
        const trigroups::TermDivisorCounts counts(kLastTermIndex);
        benchmark::DoNotOptimize(counts.of(kLastTermIndex));
    }
}
BENCHMARK(sieve)->Unit(benchmark::kMicrosecond);

// Every term qualifies at m = 0: one Real6 addition per term.
void sieveAndSums(benchmark::State& state) {
    for (auto _ : state) {
        trigroups::ProgramState programState;
        benchmark::DoNotOptimize(trigroups::sumByDivisorThreshold(programState, kLastTermIndex, 0));
    }
}
BENCHMARK(sieveAndSums)->Unit(benchmark::kMicrosecond);

// The answer's text, as writeReal asks for it (no decimals), the sum and the count of decimals
// hidden from the optimiser.
void sumAsText(benchmark::State& state) {
    trigroups::ProgramState programState;
    trigroups::Real6 sum = trigroups::sumByDivisorThreshold(programState, kLastTermIndex, 0);
    std::int16_t decimals = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(decimals);
        benchmark::DoNotOptimize(trigroups::real6::formatReal6(sum, decimals));
    }
}
BENCHMARK(sumAsText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
