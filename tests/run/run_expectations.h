// Checks of a whole run's outcome: the program's text, then for an error its 33-byte message,
// and the exit status.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "tests/run/program_run.h"

namespace trigroups::runs {

inline constexpr std::size_t kMessageLength = 33;

// "Runtime error NNN at UUUU:OOOO." CR LF, NNN the code as three digits, upper-case hex.
testing::AssertionResult isRunErrorMessage(std::string_view message, int code);

// The run exited with `status`, and its output is `text` followed, for a status other than
// 0 and 255, by the run-time error message with that number.
testing::AssertionResult endedWith(const RunOutcome& outcome, std::string_view text, int status);

// The "UUUU:OOOO" of the message that ends the output.
std::string errorLocation(const RunOutcome& outcome);

}  // namespace trigroups::runs
