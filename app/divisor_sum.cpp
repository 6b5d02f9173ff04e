#include "app/divisor_sum.h"

#include <algorithm>

#include "console/console_streams.h"
#include "console/termination.h"
#include "real6/real6_checked.h"
#include "real6/real6_int.h"
#include "real6/write_real.h"

namespace trigroups {
namespace {

constexpr Real6 kRealZero{};
constexpr Real6 kRealOne{{0x81, 0, 0, 0, 0, 0}};
constexpr Real6 kRealTwo{{0x82, 0, 0, 0, 0, 0}};

// Built at the start of every computation, whatever n is, so that every run has the same
// memory; it saves the loop a hardware division per trial divisor.
real6::ReciprocalTable reciprocals;

// The trial loop: j from 2 while fromInt32(j) <= sqrt(x); j divides x when the quotient
// x / j is whole (trunc, then compare with fromInt32 of the whole part: isWholeBits), and counts
// once when it is the root, else with its partner x / j. The root is the same at every bound
// test and the quotient at both of its uses, so each is computed once; and as fromInt32 is exact
// and increasing, fromInt32(j) <= root exactly when j <= trunc(root). Values are the six bytes
// loaded as one integer, which keeps them in registers, and the quotient's binary point is
// found once for each run of divisors that shares it.
std::int32_t countDivisors(std::int32_t x, Real6 root, ProgramState& state) noexcept {
    const real6::Bits rootBits = real6::loadBits(root);
    const std::int32_t lastTrialDivisor = trunc(root);
    std::int32_t divisorCount = 2;
    std::int32_t trialDivisor = 2;
    while (trialDivisor <= lastTrialDivisor) {
        const real6::QuotientLayout layout = real6::quotientLayout(x, trialDivisor);
        const std::int32_t lastOfRun = std::min(layout.lastDivisor, lastTrialDivisor);
        for (; trialDivisor <= lastOfRun; trialDivisor = wrappingAdd(trialDivisor, 1)) {
            const real6::Bits quotient =
                real6::divideInt32Bits(x, trialDivisor, reciprocals.of(trialDivisor), layout);
            if (real6::isWholeBits(quotient)) {
                const bool isRoot = real6::equalBits(real6::fromInt32Bits(trialDivisor), rootBits);
                divisorCount = wrappingAdd(divisorCount, isRoot ? 1 : 2);
            }
        }
    }
    state.trialDivisor = trialDivisor;
    return divisorCount;
}

bool isEven(Real6 x) noexcept {
    const Real6 half = divide(x, kRealTwo);
    const std::int32_t whole = trunc(half);
    return compare(half, fromInt32(whole)) == Real6Order::equal;
}

}  // namespace

Real6 sumByDivisorThreshold(ProgramState& state, std::int32_t n, std::int32_t m) noexcept {
    reciprocals.build();
    state.qualifyingSum = kRealZero;
    state.evenSum = kRealZero;
    state.runningSum = 1;
    if (m == 1) {
        state.qualifyingSum = kRealOne;  // T(1) = 1 counts here alone, whatever n is
    }
    const std::int32_t lastIndex = n;
    if (lastIndex >= 2) {
        state.termIndex = 2;
        for (;;) {
            pollInterrupt();
            state.runningSum = wrappingAdd(state.runningSum, state.termIndex);
            const Real6 x = fromInt32(state.runningSum);
            // Past T(65535) the sum has wrapped negative, and this stops the run with 207.
            const Real6 root = sqrt(x);
            state.divisorCount = countDivisors(state.runningSum, root, state);
            if (state.divisorCount >= m) {
                state.qualifyingSum = add(x, state.qualifyingSum);
            } else if (isEven(x)) {
                state.evenSum = add(x, state.evenSum);
            }
            if (state.termIndex == lastIndex) {
                break;
            }
            state.termIndex = wrappingAdd(state.termIndex, 1);
        }
    }
    return compare(state.qualifyingSum, kRealZero) != Real6Order::equal ? state.qualifyingSum
                                                                        : state.evenSum;
}

void writeFirstAnswer(ProgramState& state) noexcept {
    const Real6 value = sumByDivisorThreshold(state, state.termCount, state.divisorThreshold);
    ConsoleWriter& writer = consoleWriter();
    writeReal(writer, value, 1, 0);
    writer.endLine();
    checkIo();
}

}  // namespace trigroups
