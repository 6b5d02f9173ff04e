// The program's run: its read and write statements from the input line to the closing wait.
#pragma once

namespace trigroups {

// Runs the program once, after start-up, and ends it through halt or a run-time error.
[[noreturn]] void runProgram() noexcept;

}  // namespace trigroups
