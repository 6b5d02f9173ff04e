// Start-up and the ways a run ends: checkIo, runError, halt, the interrupt request and the
// stack check on entry to the program's block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/platform.h"
#include "console/source_location.h"

namespace trigroups {

inline constexpr std::uint16_t kErrorStackOverflow = 202;
inline constexpr std::uint16_t kInterruptExitCode = 255;
// The least free stack, beyond the block's locals, that lets the program's block run.
inline constexpr std::size_t kStackReserve = 512;

// The place of a failing call: unit names the source file, offset its line.
// Both are fixed at build time, so a failing call prints the same pair on every run.
struct ErrorLocation {
    std::uint16_t unit;
    std::uint16_t offset;

    // unit: 16-bit FNV-1a of the file's base name (independent of the build directory);
    // offset: the low 16 bits of the line.
    static ErrorLocation at(SourceLocation where) noexcept;
};

// Installs the interrupt and signal handling, then opens the reader and the writer.
void startUp() noexcept;

// Runs the termination sequence with the given exit code and no message.
[[noreturn]] void halt(std::uint16_t code) noexcept;

// Runs the termination sequence with the given exit code and the message for `where`.
[[noreturn]] void runError(std::uint16_t code, ErrorLocation where) noexcept;

// Stops the run with the pending I/O code, if any, at the location of this call.
void checkIo(SourceLocation where = SourceLocation::current()) noexcept;

// Whether an interrupt request is pending and the run is not already ending: what
// actOnInterrupt acts on.
bool interruptWillEndTheRun() noexcept;

// Ends the run as halt(255) when an interrupt request is pending and the run is not already
// ending.
void actOnInterrupt() noexcept;

// Ends the run as halt(255) when the user has asked to interrupt it; cheap enough for a
// long loop to call often.
inline void pollInterrupt() noexcept {
    if (platform::interruptRequested != 0) {
        actOnInterrupt();
    }
}

// Stops with 202 when the stack left below the caller, after its locals, is too small.
void checkStack(std::size_t localsBytes, SourceLocation where = SourceLocation::current()) noexcept;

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
