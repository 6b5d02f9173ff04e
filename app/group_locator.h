// The second answer: where a position stands in the groups 1 | 2 3 | 4 5 6 | ...
#pragma once

#include <cstdint>

#include "app/program_state.h"

namespace trigroups {

struct GroupPlace {
    std::int32_t indexInGroup;
    std::int32_t groupNumber;
};

// Works in state.runningSum and state.termIndex, which it leaves at their final values.
GroupPlace locateInGroups(ProgramState& state, std::int32_t position) noexcept;

}  // namespace trigroups
