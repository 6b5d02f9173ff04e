// The first answer: the sum of the first n triangular numbers that have at least m divisors,
// or of the even ones when none qualifies, in six-byte real arithmetic.
#pragma once

#include <cstdint>

#include "app/program_state.h"
#include "real6/real6.h"

namespace trigroups {

// Works in the fields of state; stops the run with error 207 once a triangular number passes
// the 32-bit range (n of 65536 or more).
Real6 sumByDivisorThreshold(ProgramState& state, std::int32_t n, std::int32_t m) noexcept;

// The first answer's write statement: the sum as a whole number on a line of its own.
void writeFirstAnswer(ProgramState& state) noexcept;

}  // namespace trigroups
