#include <cstddef>
#include <cstdint>

#include "console/detail/termination_steps.h"
#include "console/platform.h"
#include "console/termination.h"

namespace trigroups {

bool stackExhausted(std::uintptr_t freeBytes, std::size_t localsBytes) noexcept {
    return freeBytes <= localsBytes || freeBytes - localsBytes <= kStackReserve;
}

void checkStack(std::size_t localsBytes, ErrorLocation where) noexcept {
    const std::uintptr_t lowEnd = platform::stackLowEnd();
    if (lowEnd == 0) {
        return;  // not measured: nothing to decide on
    }
    // The frame address, not a local's: a sanitizer may keep locals off the real stack.
    const auto stackPointer = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const std::uintptr_t freeBytes = stackPointer > lowEnd ? stackPointer - lowEnd : 0;
    if (stackExhausted(freeBytes, localsBytes)) {
        runError(kErrorStackOverflow, where);
    }
}

}  // namespace trigroups
