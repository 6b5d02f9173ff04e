// The steps that the calls of termination.h stand on, for the console and its tests: the
// decisions of the interrupt poll and the stack check, the run-time error message, and the
// termination sequence in a form that returns its exit status instead of ending the process.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/error_location.h"

namespace trigroups {

inline constexpr std::uint16_t kErrorStackOverflow = 202;
inline constexpr std::uint16_t kInterruptExitCode = 255;
// The least free stack, beyond the block's locals, that lets the program's block run.
inline constexpr std::size_t kStackReserve = 512;

// Whether an interrupt request is pending and the run is not already ending: what
// actOnInterrupt acts on.
bool interruptWillEndTheRun() noexcept;

// Ends the run as halt(255) when an interrupt request is pending and the run is not already
// ending.
void actOnInterrupt() noexcept;

// The decision of checkStack: free minus locals is kStackReserve bytes or fewer.
bool stackExhausted(std::uintptr_t freeBytes, std::size_t localsBytes) noexcept;

inline constexpr std::size_t kRunErrorMessageLength = 33;
using RunErrorMessage = std::array<std::uint8_t, kRunErrorMessageLength>;

// "Runtime error NNN at UUUU:OOOO." 13 10, NNN the low 8 bits of the code.
RunErrorMessage formatRunErrorMessage(std::uint16_t code, ErrorLocation where) noexcept;

// The termination sequence up to the process end: closes the streams, removes the signal
// handling and writes the message when there is a location. Returns the exit status. At a
// normal end (code 0) a failed final hand-over becomes the status. Runs once; a later call
// returns the first status and does nothing.
std::uint8_t terminateRun(std::uint16_t code, std::optional<ErrorLocation> where) noexcept;

}  // namespace trigroups
