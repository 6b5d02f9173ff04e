// Start-up and the ways a run ends: checkIo, runError, halt, and the interrupt request.
#pragma once

#include <cstdint>
#include <source_location>

namespace trigroups {

// The place of a failing call: unit names the source file, offset its line.
// Both are fixed at build time, so a failing call prints the same pair on every run.
struct ErrorLocation {
    std::uint16_t unit;
    std::uint16_t offset;

    static ErrorLocation at(std::source_location where) noexcept;
};

// Runs the termination sequence with the given exit code and no message.
[[noreturn]] void halt(std::uint16_t code) noexcept;

// Runs the termination sequence with the given exit code and the message for `where`.
[[noreturn]] void runError(std::uint16_t code, ErrorLocation where) noexcept;

// Stops the run with the pending I/O code, if any, at the location of this call.
void checkIo(std::source_location where = std::source_location::current()) noexcept;

// Ends the run as halt(255) when the user has asked to interrupt it; cheap enough for a
// long loop to call often.
void pollInterrupt() noexcept;

}  // namespace trigroups
