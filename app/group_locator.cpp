#include "app/group_locator.h"

#include <cstdint>

#include "console/termination.h"

namespace trigroups {
namespace {
constexpr std::uint32_t kPassesPerPollMask = (1U << 16U) - 1U;
}  // namespace

GroupPlace locateInGroups(ProgramState& state, std::int32_t position) noexcept {
    // In locals, so that the poll's call does not make every pass store them.
    std::int32_t termIndex = 1;
    std::int32_t runningSum = 0;
    // Above 2147450880 the sum wraps; it still meets the position within 2^32 passes, since
    // the wrapped sums 1 + 2 + ... + k run through every 32-bit value.
    while (runningSum < position) {
        runningSum = wrappingAdd(runningSum, termIndex);
        termIndex = wrappingAdd(termIndex, 1);
        // The wrapped search takes billions of passes: Ctrl-C must not wait for its end.
        if ((static_cast<std::uint32_t>(termIndex) & kPassesPerPollMask) == 0U) {
            pollInterrupt();
        }
    }
    state.termIndex = termIndex;
    state.runningSum = runningSum;
    const std::int32_t groupNumber = wrappingSubtract(state.termIndex, 1);
    if (state.runningSum == position) {
        return GroupPlace{groupNumber, groupNumber};  // p is the last number of its group
    }
    const std::int32_t indexInGroup =
        wrappingSubtract(groupNumber, wrappingSubtract(state.runningSum, position));
    return GroupPlace{indexInGroup, groupNumber};
}

}  // namespace trigroups
