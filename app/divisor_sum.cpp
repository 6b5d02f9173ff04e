#include "app/divisor_sum.h"

#include <algorithm>
#include <cstdint>

#include "app/error_sites.h"
#include "app/term_divisor_counts.h"
#include "console/console_streams.h"
#include "console/termination.h"
#include "real6/real6_checked.h"
#include "real6/write_real.h"

namespace trigroups {
namespace {

constexpr Real6 kRealZero{};
constexpr Real6 kRealOne{{0x81, 0, 0, 0, 0, 0}};

// isqrt(x) for the terms in turn: from one term to the next the square root grows by less
// than 1, as sqrt(T(i)) - sqrt(T(i - 1)) = i / (sqrt(T(i)) + sqrt(T(i - 1))) and that sum of
// roots exceeds i, so the integer root grows by 0 or 1.
class IntegerRootOfTerms {
  public:
    std::int32_t next(std::int32_t x) noexcept {
        if (std::int64_t{x} >= nextSquare_) {
            nextSquare_ += 2 * std::int64_t{root_} + 3;  // (r + 2)^2 - (r + 1)^2
            ++root_;
        }
        return root_;
    }

  private:
    std::int32_t root_ = 1;        // isqrt(T(1))
    std::int64_t nextSquare_ = 4;  // (root_ + 1)^2
};

}  // namespace

// The trial loop of each term decides nothing that factors do not. For every term it sees,
// x = T(i) from 3 to 2147450880 (i up to 65535), fromInt32 is exact; sqrt(x) is the root k when
// x = k^2 and otherwise compares above isqrt(x) and below isqrt(x) + 1, so the bound tests pass
// for j = 2 .. isqrt(x) and the root test holds exactly when j^2 = x; divide(x, j) is whole
// exactly when j divides x, since a quotient that is not whole lies at least 1/j from every
// integer and divide errs by less than 2^-8 / j. The loop thus leaves divisorCount = d(x) and
// trialDivisor = isqrt(x) + 1, and none of its operations can fail (j is at least 2, the
// quotients lie below 2^31, x is positive). So the count comes from factors, and Real6 keeps,
// in index order, what the output can show: fromInt32(x), the additions (whose rounding above
// 2^40 depends on their order), the compare with zero, and the square root of the term past
// the range, which stops the run. The even test is the low bit, as divide by 2 is exact.
Real6 sumByDivisorThreshold(ProgramState& state, std::int32_t n, std::int32_t m) noexcept {
    state.qualifyingSum = kRealZero;
    state.evenSum = kRealZero;
    state.runningSum = 1;
    if (m == 1) {
        state.qualifyingSum = kRealOne;  // T(1) = 1 counts here alone, whatever n is
    }
    const std::int32_t lastIndex = n;
    if (lastIndex >= 2) {
        // Up to the last term below 2^31; the pass after it stops the run.
        const TermDivisorCounts counts(std::min(lastIndex, kLastTermIndex));
        IntegerRootOfTerms root;
        // The sums stay in registers through the loop and go to the state after it, as nothing
        // reads them before: kept in the state's memory, the loop takes a seventh longer.
        Real6 qualifyingSum = state.qualifyingSum;
        Real6 evenSum = state.evenSum;
        state.termIndex = 2;
        for (;;) {
            pollInterrupt();
            state.runningSum = wrappingAdd(state.runningSum, state.termIndex);
            const Real6 x = fromInt32(state.runningSum);
            if (state.runningSum < 0) {
                // T(65536) has wrapped: the square root of the first bound test stops the run.
                static_cast<void>(sqrt(x, locationOf(ErrorSite::termPastTheRange)));
            }
            state.trialDivisor = root.next(state.runningSum) + 1;
            state.divisorCount = counts.of(state.termIndex);
            if (state.divisorCount >= m) {
                qualifyingSum = add(x, qualifyingSum, locationOf(ErrorSite::qualifyingAddition));
            } else if ((static_cast<std::uint32_t>(state.runningSum) & 1U) == 0U) {
                evenSum = add(x, evenSum, locationOf(ErrorSite::evenAddition));
            }
            if (state.termIndex == lastIndex) {
                break;
            }
            state.termIndex = wrappingAdd(state.termIndex, 1);
        }
        state.qualifyingSum = qualifyingSum;
        state.evenSum = evenSum;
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
