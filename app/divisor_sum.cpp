#include "app/divisor_sum.h"

#include <cstdint>

#include "app/divisor_kernels.h"
#include "app/divisor_term_counts.h"
#include "app/error_sites.h"
#include "console/console_streams.h"
#include "console/termination.h"
#include "real6/real6_checked.h"
#include "real6/real6_int_operands.h"
#include "real6/write_real.h"

namespace trigroups {
namespace {

constexpr Real6 kRealZero{};
constexpr Real6 kRealOne{{0x81, 0, 0, 0, 0, 0}};
constexpr Real6 kRealTwo{{0x82, 0, 0, 0, 0, 0}};

// The trial loop: j from 2 while fromInt32(j) <= sqrt(x), counting j once when it is the root,
// else with its partner x / j, when x / j is whole; returns the count and leaves the loop's
// counter in trialDivisor. The root is the same at every bound test, so it is computed once; as
// fromInt32 is exact and increasing, fromInt32(j) <= root exactly when j <= trunc(root), so only
// the last j can equal the root. x / j is whole exactly when j divides x (dividesFused gives
// why), which the kernel decides for the whole range at once, a few terms ahead (termCounts).
std::int32_t countDivisors(TermDivisorCounts& termCounts, ProgramState& state,
                           std::int32_t lastIndex, Real6 root) noexcept {
    const std::int32_t lastTrialDivisor = trunc(root, locationOf(ErrorSite::rootTruncation));
    if (lastTrialDivisor < 2) {  // x = 3: the loop does not run
        state.trialDivisor = 2;
        return 2;
    }
    // x is positive here (the square root has stopped a negative one).
    const auto x = static_cast<std::uint32_t>(state.runningSum);
    const std::int32_t divisors = termCounts.count(state.termIndex, lastIndex, x, lastTrialDivisor);
    // Only the last trial divisor can equal the root; then it counts once.
    const bool rootDivides =
        real6::equalBits(real6::fromInt32Bits(lastTrialDivisor), real6::loadBits(root)) &&
        dividesFused(x, static_cast<std::uint32_t>(lastTrialDivisor));
    // Where the loop leaves its counter: at the first j past the bound, as each pass adds 1.
    state.trialDivisor = wrappingAdd(lastTrialDivisor, 1);
    // Each divisor j below the root pairs with x / j above it, and 1 with x itself.
    return wrappingSubtract(wrappingAdd(2, wrappingAdd(divisors, divisors)), rootDivides ? 1 : 0);
}

bool isEven(Real6 x) noexcept {
    const Real6 half = divide(x, kRealTwo, locationOf(ErrorSite::evenHalving));
    const std::int32_t whole = trunc(half, locationOf(ErrorSite::evenTruncation));
    return compare(half, fromInt32(whole)) == Real6Order::equal;
}

}  // namespace

// The kernel is chosen and its tables are built at the start of every computation, whatever n
// is: that takes well under a millisecond, and the CPU is asked once. Root, bound and sums stay
// in Real6, once per triangular number, and sqrt, trunc, add and divide stop the run on an error.
Real6 sumByDivisorThreshold(ProgramState& state, std::int32_t n, std::int32_t m) noexcept {
    TermDivisorCounts termCounts(prepareDivisorKernel());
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
            // Between two polls lie at most four terms' trial divisors: well under a millisecond.
            pollInterrupt();
            state.runningSum = wrappingAdd(state.runningSum, state.termIndex);
            const Real6 x = fromInt32(state.runningSum);
            // Past T(65535) the sum has wrapped negative, and this stops the run with 207.
            const Real6 root = sqrt(x, locationOf(ErrorSite::termPastTheRange));
            state.divisorCount = countDivisors(termCounts, state, lastIndex, root);
            if (state.divisorCount >= m) {
                state.qualifyingSum =
                    add(x, state.qualifyingSum, locationOf(ErrorSite::qualifyingAddition));
            } else if (isEven(x)) {
                state.evenSum = add(x, state.evenSum, locationOf(ErrorSite::evenAddition));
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
    checkIo(locationOf(ErrorSite::firstAnswerLine));
}

}  // namespace trigroups
