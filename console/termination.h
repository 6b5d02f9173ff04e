// Start-up and the ways a run ends, as the program calls them: checkIo, runError, halt, the
// interrupt poll and the stack check on entry to the program's block. The steps they stand
// on, which the console and its tests use, are in detail/termination_steps.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/error_location.h"

namespace trigroups {

// Installs the interrupt and signal handling, then opens the reader and the writer.
void startUp() noexcept;

// Runs the termination sequence with the given exit code and no message.
[[noreturn]] void halt(std::uint16_t code) noexcept;

// Runs the termination sequence with the given exit code and the message for `where`.
[[noreturn]] void runError(std::uint16_t code, ErrorLocation where) noexcept;

// Stops the run with the pending I/O code, if any, with the location that the caller names.
void checkIo(ErrorLocation where) noexcept;

// Ends the run as halt(255) when the user has asked to interrupt it. Out of line, so the
// program sees nothing of the OS seam; a call costs nothing beside what a loop does between
// two polls.
void pollInterrupt() noexcept;

// Stops with 202, at the location that the caller names, when the stack left below the
// caller, after its locals, is too small.
void checkStack(std::size_t localsBytes, ErrorLocation where) noexcept;

}  // namespace trigroups
