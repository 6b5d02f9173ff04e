#include "app/group_locator.h"

#include <array>
#include <cstdint>

namespace trigroups {
namespace {

// T(65535), the largest triangular number below 2^31: up to it the loop meets the position
// within 65535 passes; above it only a wrapped sum can, after up to 2^32 passes.
constexpr std::int32_t kLargestUnwrappedSum = 2147450880;

// For each odd a mod 2^8 with a = 1 mod 8 (index (a >> 3) & 31): an odd y with a * y^2 = 1
// mod 2^8, the start of the inverse square root.
constexpr std::array<std::uint8_t, 32> kInverseRootStart = [] {
    std::array<std::uint8_t, 32> start{};
    for (std::uint32_t index = 0; index < 32; ++index) {
        const std::uint32_t a = index * 8U + 1U;
        for (std::uint32_t y = 1; y < 256; y += 2) {
            if ((a * y * y & 255U) == 1U) {
                start[index] = static_cast<std::uint8_t>(y);
                break;
            }
        }
    }
    return start;
}();

// The one k below 2^32 whose sum T(k) = k (k + 1) / 2 is target mod 2^32. T(k) = v mod 2^32
// exactly when (2k + 1)^2 = 8v + 1 mod 2^35; its odd roots s = a * a^-1/2 are +-s0 mod 2^34,
// giving k and 2^33 - 1 - k mod 2^33, and exactly one of those is below 2^32.
std::uint32_t passesToSum(std::uint32_t target) noexcept {
    const std::uint64_t a = 8U * std::uint64_t{target} + 1U;
    std::uint64_t y = kInverseRootStart[(a >> 3U) & 31U];
    // Newton's step y (3 - a y^2) / 2: a y^2 = 1 mod 2^b becomes 1 mod 2^(2b - 2), 8 -> 50 bits.
    for (int step = 0; step < 3; ++step) {
        y *= (3U - a * y * y) >> 1U;
    }
    constexpr std::uint64_t kMod33 = (std::uint64_t{1} << 33U) - 1U;
    const std::uint64_t k = ((a * y - 1U) >> 1U) & kMod33;
    return static_cast<std::uint32_t>(k < (std::uint64_t{1} << 32U) ? k : kMod33 - k);
}

}  // namespace

GroupPlace locateInGroups(ProgramState& state, std::int32_t position) noexcept {
    state.termIndex = 1;
    state.runningSum = 0;
    // Either form takes at most about 0.2 ms, so an interrupt request waits for no poll here.
    if (position <= kLargestUnwrappedSum) {
        while (state.runningSum < position) {
            state.runningSum = wrappingAdd(state.runningSum, state.termIndex);
            state.termIndex = wrappingAdd(state.termIndex, 1);
        }
    } else {
        // No k <= 65535 stops the loop, so it stops at the first k whose wrapped sum lies in
        // [position, 2^31 - 1]: the least of the passes to each of those sums.
        std::uint32_t firstPasses = UINT32_MAX;
        std::int32_t firstSum = position;
        for (std::int32_t sum = position;; ++sum) {
            const std::uint32_t passes = passesToSum(static_cast<std::uint32_t>(sum));
            if (passes < firstPasses) {
                firstPasses = passes;
                firstSum = sum;
            }
            if (sum == INT32_MAX) {
                break;
            }
        }
        state.runningSum = firstSum;
        state.termIndex = wrappingAdd(static_cast<std::int32_t>(firstPasses), 1);
    }
    const std::int32_t groupNumber = wrappingSubtract(state.termIndex, 1);
    if (state.runningSum == position) {
        return GroupPlace{groupNumber, groupNumber};  // p is the last number of its group
    }
    const std::int32_t indexInGroup =
        wrappingSubtract(groupNumber, wrappingSubtract(state.runningSum, position));
    return GroupPlace{indexInGroup, groupNumber};
}

}  // namespace trigroups
