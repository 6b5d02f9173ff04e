// locateInGroups over every range of the position, the wrapped range above 2147450880 included.
#include "app/group_locator.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace trigroups {
namespace {

// For positions from 1 to 2147450880, indexInGroup counts from 1 and group G holds G positions;
// zero or a negative position gives group 0 with the position itself as the index.
struct GroupCase {
    std::int32_t position;
    std::int32_t indexInGroup;
    std::int32_t groupNumber;
};

class LocateInGroups : public testing::TestWithParam<GroupCase> {};

TEST_P(LocateInGroups, PlacesThePosition) {
    const GroupCase& c = GetParam();
    ProgramState state;
    state.runningSum = 12345;  // left over from the first answer; must be set afresh
    state.termIndex = 678;
    const GroupPlace place = locateInGroups(state, c.position);
    EXPECT_EQ(place.indexInGroup, c.indexInGroup);
    EXPECT_EQ(place.groupNumber, c.groupNumber);
}

// Position 2147385346 is T(65534) + 1, so it opens group 65535. Past T(65535) the sum wraps: for
// 2147450881 it stops at 2147463020 after 113511 passes, giving index 113511 - 12139 = 101372.
INSTANTIATE_TEST_SUITE_P(
    EveryRange, LocateInGroups,
    testing::Values(GroupCase{0, 0, 0}, GroupCase{-5, -5, 0}, GroupCase{INT32_MIN, INT32_MIN, 0},
                    GroupCase{1, 1, 1}, GroupCase{2, 1, 2}, GroupCase{3, 2, 2}, GroupCase{4, 1, 3},
                    GroupCase{6, 3, 3}, GroupCase{7, 1, 4}, GroupCase{2147385346, 1, 65535},
                    GroupCase{2147450879, 65534, 65535}, GroupCase{2147450880, 65535, 65535},
                    GroupCase{2147450881, 101372, 113511}, GroupCase{2147463031, 502885, 511852},
                    GroupCase{2147483646, -1056383597, -1056383597}));

// The sum equals the position after 3461111898 passes, so index and group agree; as a signed
// 32-bit value that count is -833855398.
TEST(LocateInGroupsWrapped, LargestPositionMeetsTheWrappedSumExactly) {
    ProgramState state;
    const GroupPlace place = locateInGroups(state, INT32_MAX);
    EXPECT_EQ(place.indexInGroup, -833855398);
    EXPECT_EQ(place.groupNumber, -833855398);
    EXPECT_EQ(state.runningSum, INT32_MAX);
}

TEST(LocateInGroupsWrapped, LeavesTheSumsOfTheLastPass) {
    ProgramState state;
    locateInGroups(state, 2147450881);
    EXPECT_EQ(state.runningSum, 2147463020);
    // One more than the 113511 passes made, as the index has already moved on to the next term.
    EXPECT_EQ(state.termIndex, 113512);
}

// Inside the unwrapped range the place follows from the closed form G(G + 1) / 2 >= p.
TEST(LocateInGroupsClosedForm, AgreesOverEveryGroupEnd) {
    // 64-bit arithmetic is needed because g * (g + 1) passes 2^31 before it is halved.
    for (std::int64_t g = 1; g <= 65535; g += 97) {
        const std::int64_t last = g * (g + 1) / 2;
        for (std::int64_t p : {last - g + 1, last - 1, last}) {
            // Only g = 1 gets here, where last - 1 is 0 and belongs to group 0.
            if (p < 1) {
                continue;
            }
            ProgramState state;
            const GroupPlace place = locateInGroups(state, static_cast<std::int32_t>(p));
            EXPECT_EQ(place.groupNumber, g);
            EXPECT_EQ(place.indexInGroup, p - (g - 1) * g / 2);
        }
    }
}

}  // namespace
}  // namespace trigroups
