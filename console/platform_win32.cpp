// The only file that calls the operating system on Windows.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "console/detail/platform_win32_calls.h"
#include "console/platform.h"

namespace trigroups::platform {

std::atomic<std::int32_t> interruptRequested{0};

namespace {

// Failures of the device or medium behind a handle, ERROR_WRITE_PROTECT (19) to
// ERROR_GEN_FAILURE (31): not ready, CRC error, seek error, sector not found, write fault,
// read fault and the like. They are the device's own error numbers 0 to 12, passed on as 150
// plus that number.
constexpr DWORD kFirstDeviceFailure = ERROR_WRITE_PROTECT;
constexpr DWORD kLastDeviceFailure = ERROR_GEN_FAILURE;
constexpr std::int32_t kErrorDeviceFailure = 150;

// Ctrl-C ends a console read with nothing delivered before the system has called the handler
// on its thread; a read that delivered nothing waits this long for the request to be recorded.
constexpr DWORD kLateRequestMilliseconds = 200;

// The most that one read asks for: the reader's buffer.
constexpr std::size_t kLargestRead = 128;
constexpr SIZE_T kReadThreadStack = 65536;  // 64 KiB: the thread makes one call

Win32Calls osCalls{::ReadFile, ::WriteFile};

// Set with the request and never reset, so that every later wait ends at once.
HANDLE requestArrived = nullptr;
std::atomic<bool> requestsHeld{false};
bool handlerInstalled = false;
bool inputIsConsole = false;
// A file on a disk never blocks a read; a pipe, the console or another device may.
bool inputMayBlock = false;

struct ReadResult {
    bool succeeded;
    DWORD count;
    DWORD error;
};

// A read that may block is made on a thread of its own, so that the program's thread waits for
// it and for the request together: a wait on a pipe's handle does not end when data arrives,
// and not every system can cancel a read blocked on a pipe. The events order the fields.
struct BlockingRead {
    HANDLE thread = nullptr;
    HANDLE wanted = nullptr;  // the program's thread asks for a read
    HANDLE over = nullptr;    // the read thread has made it
    bool underway = false;    // asked for and not yet collected; the program's thread's own
    HANDLE input = nullptr;
    DWORD capacity = 0;
    ReadResult result{};
    std::array<std::uint8_t, kLargestRead> bytes{};
};

BlockingRead blockingRead;

HANDLE standardHandle(std::uint16_t handle) noexcept {
    return GetStdHandle(handle == 0 ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
}

std::int32_t passedOn(DWORD error) noexcept {
    if (error >= kFirstDeviceFailure && error <= kLastDeviceFailure) {
        return kErrorDeviceFailure + static_cast<std::int32_t>(error - kFirstDeviceFailure);
    }
    return static_cast<std::int32_t>(error);
}

ReadResult readNow(HANDLE input, void* buffer, DWORD capacity) noexcept {
    DWORD count = 0;
    if (osCalls.readFile(input, buffer, capacity, &count, nullptr) == FALSE) {
        return ReadResult{false, 0, GetLastError()};
    }
    return ReadResult{true, std::min(count, capacity), 0};
}

DWORD WINAPI makeReadsWhenAsked(LPVOID /*unused*/) {
    for (;;) {
        WaitForSingleObject(blockingRead.wanted, INFINITE);
        blockingRead.result =
            readNow(blockingRead.input, blockingRead.bytes.data(), blockingRead.capacity);
        SetEvent(blockingRead.over);
    }
}

bool readThreadReady() noexcept {
    if (blockingRead.thread != nullptr) {
        return true;
    }
    if (blockingRead.wanted == nullptr) {
        blockingRead.wanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
    if (blockingRead.over == nullptr) {
        blockingRead.over = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
    if (blockingRead.wanted == nullptr || blockingRead.over == nullptr) {
        return false;
    }
    blockingRead.thread = CreateThread(nullptr, kReadThreadStack, makeReadsWhenAsked, nullptr,
                                       STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    return blockingRead.thread != nullptr;
}

// Bytes that a read can take at once from a pipe; 0 when there are none yet or the handle is
// no pipe that can tell.
DWORD bytesWaiting(HANDLE input) noexcept {
    DWORD available = 0;
    return PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) != FALSE ? available : 0;
}

// False when the request came first. The read then stays underway, and its bytes would go to
// the next read; there is none, as the request ends the run.
bool readOnItsThread(HANDLE input, std::uint8_t* buffer, DWORD capacity,
                     ReadResult& result) noexcept {
    if (!blockingRead.underway) {
        blockingRead.input = input;
        blockingRead.capacity = std::min<DWORD>(capacity, kLargestRead);
        blockingRead.underway = true;
        SetEvent(blockingRead.wanted);
    }
    const std::array<HANDLE, 2> events{blockingRead.over, requestArrived};
    if (WaitForMultipleObjects(events.size(), events.data(), FALSE, INFINITE) != WAIT_OBJECT_0) {
        return false;
    }
    blockingRead.underway = false;
    result = blockingRead.result;
    result.count = std::min(result.count, capacity);
    std::memcpy(buffer, blockingRead.bytes.data(), result.count);
    return true;
}

}  // namespace

Win32Calls& win32Calls() noexcept {
    return osCalls;
}

BOOL WINAPI onConsoleControl(DWORD event) noexcept {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;  // closing the console, logging off, shutting down: the system's own
    }
    if (!requestsHeld.load()) {
        interruptRequested = 1;
        SetEvent(requestArrived);
    }
    return TRUE;
}

bool interruptPending() noexcept {
    return interruptRequested != 0;
}

void startPlatform() noexcept {
    if (requestArrived == nullptr) {
        requestArrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    // A run started with Ctrl-C ignored (a new process group, or a parent that ignores it)
    // keeps ignoring it: the system then calls no handler for Ctrl-C, and the setting is left
    // alone. Ctrl-Break reaches the handler in every case.
    if (!handlerInstalled) {
        handlerInstalled = SetConsoleCtrlHandler(onConsoleControl, TRUE) != FALSE;
    }
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const DWORD type = GetFileType(input);
    DWORD mode = 0;  // only asked: the console's mode stays as the program found it
    inputIsConsole = type == FILE_TYPE_CHAR && GetConsoleMode(input, &mode) != FALSE;
    inputMayBlock = type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

void holdInterrupts() noexcept {
    requestsHeld = true;
}

void stopPlatform() noexcept {
    // The handler stays installed, inert since holdInterrupts: without it, a request during the
    // run-time error message's write would go to the system's default handling, which ends the
    // process with a status of its own.
}

bool inputIsTerminal() noexcept {
    return false;
}

bool isCharacterDevice(std::uint16_t handle) noexcept {
    return GetFileType(standardHandle(handle)) == FILE_TYPE_CHAR;
}

Transfer readInput(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t capacity) noexcept {
    if (interruptRequested != 0) {
        return Transfer{0, ERROR_OPERATION_ABORTED};
    }
    const HANDLE input = standardHandle(handle);
    ReadResult result{};
    const bool mayBlock = inputMayBlock && requestArrived != nullptr && bytesWaiting(input) == 0;
    if (blockingRead.underway || (mayBlock && readThreadReady())) {
        if (!readOnItsThread(input, buffer, capacity, result)) {
            return Transfer{0, ERROR_OPERATION_ABORTED};
        }
    } else {
        result = readNow(input, buffer, capacity);
    }
    if (!result.succeeded) {
        // The writer of a pipe has gone, or a file has ended: end of data, as a closed pipe is
        // on Linux.
        if (result.error == ERROR_BROKEN_PIPE || result.error == ERROR_HANDLE_EOF) {
            return Transfer{0, 0};
        }
        return Transfer{0, passedOn(result.error)};
    }
    if (result.count == 0 && inputIsConsole) {
        WaitForSingleObject(requestArrived, kLateRequestMilliseconds);
    }
    return Transfer{static_cast<std::uint16_t>(result.count), 0};
}

Transfer writeOutput(std::uint16_t handle, const std::uint8_t* bytes,
                     std::uint16_t count) noexcept {
    // A write is never cut short by the request: it ends as the system ends it, and the request
    // is acted on after it, so its bytes are handed over. A pipe whose reader has gone refuses
    // it (ERROR_NO_DATA or ERROR_BROKEN_PIPE) like any other failure.
    DWORD written = 0;
    if (osCalls.writeFile(standardHandle(handle), bytes, count, &written, nullptr) == FALSE) {
        return Transfer{0, passedOn(GetLastError())};
    }
    return Transfer{static_cast<std::uint16_t>(std::min<DWORD>(written, count)), 0};
}

std::uintptr_t stackLowEnd() noexcept {
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return low;
}

void exitProcess(std::uint8_t status) noexcept {
    ExitProcess(status);
}

}  // namespace trigroups::platform
