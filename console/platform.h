// The operating-system seam: every call the program makes to the OS goes through these
// functions. platform_posix.cpp (Linux) and platform_win32.cpp (Windows) implement them for the
// real program; tests link a fake.
#pragma once

#include <atomic>
#include <cstdint>

namespace trigroups::platform {

// Set by the interrupt handler (Ctrl-C), which runs in a signal handler on Linux and on a
// thread of its own on Windows; read in the program's thread. Lock-free, so that a signal
// handler may set it. Defined by the implementation of the seam that the executable links.
extern std::atomic<std::int32_t> interruptRequested;
static_assert(std::atomic<std::int32_t>::is_always_lock_free);

// Whether the user has asked to interrupt the run: what the console asks at each of its polls
// (once per term of the first answer, and at each read and write of a stream).
bool interruptPending() noexcept;

// Outcome of one read or write: the number of bytes moved, or the OS error number (errno on
// Linux, GetLastError on Windows).
struct Transfer {
    std::uint16_t count;
    std::int32_t error;  // 0 when the call succeeded
};

// Installs the interrupt handler, ignores for good the signals that would end the process on a
// broken pipe or an exceeded file size (Linux; Windows has none), and asks once what kind of
// handle standard input is.
void startPlatform() noexcept;

// Holds back interrupt signals for the rest of the process, so that nothing interrupts the
// termination sequence's last writes; a request made now is never delivered.
void holdInterrupts() noexcept;

// Restores the interrupt's disposition that startPlatform found (Windows keeps its handler,
// inert since holdInterrupts). The broken-pipe and file-size signals stay ignored until the
// process ends, since the run-time error message is written after this.
void stopPlatform() noexcept;

// Whether standard input is a terminal that ends a line with 10 alone, which the reader then
// mends to 13 10: the answer startPlatform got; asks the OS nothing. The Windows console
// delivers 13 10 itself, so there it is always false.
bool inputIsTerminal() noexcept;

// Whether the handle is a character device (a terminal, the null device ...).
bool isCharacterDevice(std::uint16_t handle) noexcept;

// One read of up to capacity bytes; count 0 means no more data for now. A read that waits for
// input ends, unserved and with an error, as soon as an interrupt request is pending (EINTR
// on Linux, where an interrupted call is retried otherwise; ERROR_OPERATION_ABORTED on
// Windows).
Transfer readInput(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t capacity) noexcept;

// One write (short counts are returned as such, never completed by a loop). On Linux an
// interrupted call that wrote nothing is retried unless an interrupt request is pending; on
// Windows no write is cut short.
Transfer writeOutput(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count) noexcept;

// The lowest usable address of the main thread's stack: on Linux from its top and the stack
// size limit, on Windows the thread's own stack limit; 0 when it cannot be measured or no
// limit bounds it. Reads no file.
std::uintptr_t stackLowEnd() noexcept;

// Ends the process at once with the status; runs no clean-up.
[[noreturn]] void exitProcess(std::uint8_t status) noexcept;

}  // namespace trigroups::platform
