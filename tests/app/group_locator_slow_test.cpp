// locateInGroups above T(65535) against the loop itself: one sweep of the loop's recurrence
// over all 2^32 passes, spread over the cores, so labelled slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "app/group_locator.h"

namespace trigroups {
namespace {

constexpr std::uint32_t kFirstWrappedPosition = 2147450881U;
constexpr std::uint32_t kWrappedCount = 2147483647U - kFirstWrappedPosition + 1U;

struct LoopEnd {
    std::uint32_t passes;
    std::int32_t sum;
};

template <typename Work>
void onEveryCore(unsigned count, Work work) {
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t) {
        threads.emplace_back(work, t);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// For every position p in the wrapped range, where the loop "sum += k" (k = 1, 2, ...) first
// reaches a sum in [p, 2^31 - 1]: the first pass for each sum, then a minimum over suffixes.
std::vector<LoopEnd> loopEnds(unsigned threadCount) {
    std::vector<std::vector<std::uint32_t>> firstPass(
        threadCount, std::vector<std::uint32_t>(kWrappedCount, UINT32_MAX));
    constexpr std::uint64_t kPasses = std::uint64_t{1} << 32U;
    onEveryCore(threadCount, [&](unsigned t) {
        const std::uint64_t begin = std::max<std::uint64_t>(1, kPasses * t / threadCount);
        const std::uint64_t end = kPasses * (t + 1U) / threadCount;
        // The sum before pass begin: T(begin - 1) mod 2^32.
        auto sum = static_cast<std::uint32_t>((begin - 1U) * begin / 2U);
        std::vector<std::uint32_t>& mine = firstPass[t];
        for (std::uint64_t k = begin; k < end; ++k) {
            sum += static_cast<std::uint32_t>(k);
            const std::uint32_t slot = sum - kFirstWrappedPosition;
            if (slot < kWrappedCount && mine[slot] == UINT32_MAX) {
                mine[slot] = static_cast<std::uint32_t>(k);
            }
        }
    });
    std::vector<LoopEnd> ends(kWrappedCount);
    LoopEnd best{UINT32_MAX, 0};
    for (std::uint32_t slot = kWrappedCount; slot-- > 0;) {
        std::uint32_t passes = UINT32_MAX;
        for (const std::vector<std::uint32_t>& mine : firstPass) {
            passes = std::min(passes, mine[slot]);
        }
        if (passes < best.passes) {
            best = LoopEnd{passes, static_cast<std::int32_t>(kFirstWrappedPosition + slot)};
        }
        ends[slot] = best;
    }
    return ends;
}

TEST(LocateInGroupsWrapped, EndsAsTheLoopForEveryWrappedPosition) {
    const unsigned threadCount = std::max(1U, std::thread::hardware_concurrency());
    const std::vector<LoopEnd> ends = loopEnds(threadCount);
    std::vector<std::uint32_t> failures(threadCount, 0);
    std::vector<std::int32_t> firstFailure(threadCount, 0);
    onEveryCore(threadCount, [&](unsigned t) {
        for (std::uint32_t slot = t; slot < kWrappedCount; slot += threadCount) {
            const auto position = static_cast<std::int32_t>(kFirstWrappedPosition + slot);
            const LoopEnd& end = ends[slot];
            ProgramState state;
            const GroupPlace place = locateInGroups(state, position);
            const auto termIndex = static_cast<std::int32_t>(end.passes + 1U);
            const std::int32_t group = wrappingSubtract(termIndex, 1);
            const std::int32_t index = wrappingSubtract(group, wrappingSubtract(end.sum, position));
            if (state.runningSum != end.sum || state.termIndex != termIndex ||
                place.groupNumber != group || place.indexInGroup != index) {
                if (failures[t]++ == 0) {
                    firstFailure[t] = position;
                }
            }
        }
    });
    for (unsigned t = 0; t < threadCount; ++t) {
        EXPECT_EQ(failures[t], 0U) << "first at " << firstFailure[t];
    }
    // Both ends of the range: the first wrapped position needs 113511 passes, the last
    // 3461111898, which meet it exactly.
    EXPECT_EQ(ends.front().passes, 113511U);
    EXPECT_EQ(ends.back().passes, 3461111898U);
    EXPECT_EQ(ends.back().sum, INT32_MAX);
}

}  // namespace
}  // namespace trigroups
