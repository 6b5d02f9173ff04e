// The program's seam to the operating system on Windows: every call that trigroups itself makes
// to the OS, behind console/platform.h, which the tests replace with a fake. real6-calc does not
// link the console and has its own, smaller layer (tools/calc_system.h).
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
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

// Ctrl-C ends a console read with nothing delivered, or ends the program that writes the pipe,
// before the system has called the handler on a thread of its own: a read that comes to an end
// of its data waits this long for the request. With a console the console starts that thread;
// under wine without one, wine's own SIGINT handler does, in 1 to 3 ms on an idle machine, so
// that a tenth of a second leaves room for a loaded one.
constexpr DWORD kLateRequestFromTheConsole = 200;
constexpr DWORD kLateRequestFromASignal = 100;

// The most that one read of the console or another device asks for: the reader's buffer.
constexpr std::size_t kLargestRead = 128;
constexpr SIZE_T kReadThreadStack = 65536;  // 64 KiB: the thread makes one call

// A pipe is read in chunks of 64 KiB, the most a Linux pipe holds, into a ring of four.
constexpr DWORD kReadAheadChunk = 65536;
constexpr std::size_t kReadAheadRing = std::size_t{4} * kReadAheadChunk;
constexpr SIZE_T kReadAheadStack = SIZE_T{4} * kReadAheadChunk;  // the chunk is on its stack

Win32Calls osCalls{::ReadFile, ::WriteFile, ::GetConsoleMode, ::GetConsoleProcessList,
                   ::WaitForSingleObject};

// Set with the request and never reset, so that every later wait ends at once.
HANDLE requestArrived = nullptr;
std::atomic<bool> requestsHeld{false};
bool handlerInstalled = false;

enum class InputKind : std::uint8_t {
    direct,   // a file on a disk, which never blocks a read, or a handle that is not open
    pipe,     // read ahead on a thread of its own
    console,  // read on a thread of its own when the program asks
    device,   // another character device (the null device, a serial port): the same
};

InputKind inputKind = InputKind::direct;
DWORD lateRequestWait = 0;
// The late request has been waited for at this end of the data: reads that find the same end
// again do not wait again.
bool endAwaited = false;

struct ReadResult {
    bool succeeded;
    DWORD count;
    DWORD error;
};

using ReadFileCall = decltype(Win32Calls::readFile);

ReadResult readWith(ReadFileCall readFile, HANDLE input, void* buffer, DWORD capacity) noexcept {
    DWORD count = 0;
    if (readFile(input, buffer, capacity, &count, nullptr) == FALSE) {
        return ReadResult{false, 0, GetLastError()};
    }
    return ReadResult{true, std::min(count, capacity), 0};
}

// A read of the console or another device is made on a thread of its own, so that the
// program's thread waits for it and for the request together: a wait on such a handle does not
// end when data arrives, and not every system can cancel a blocked read. It asks for no more
// than the program does: a console read takes a line, which is not read ahead of the program.
// The events order the fields.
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

DWORD WINAPI makeReadsWhenAsked(LPVOID /*unused*/) {
    for (;;) {
        WaitForSingleObject(blockingRead.wanted, INFINITE);
        blockingRead.result = readWith(osCalls.readFile, blockingRead.input,
                                       blockingRead.bytes.data(), blockingRead.capacity);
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

// A pipe is read ahead of the program on a thread of its own, into a ring of its own: the
// program's reads of 128 bytes are served from memory, and only a read that finds the ring
// empty waits, for the thread and for the request together. The bytes and each end of the
// data (a read of 0 bytes, the writer gone, a failure) reach the program in the order the pipe
// gave them; after an end the thread reads the pipe again only once the program has taken
// the end, as the program would ask the pipe again itself. The lock orders every field; the
// thread reads into a chunk on its own stack, and holds the lock only to copy it in.
struct ReadAhead {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE arrived = CONDITION_VARIABLE_INIT;  // bytes, an end, or the request
    CONDITION_VARIABLE taken = CONDITION_VARIABLE_INIT;    // room, the end taken, a new input
    // Each startPlatform begins a new generation; a thread of an earlier one, still blocked in
    // a read of its own handle, ends when that read returns, and leaves what it got unused.
    std::uint32_t generation = 0;
    bool started = false;
    bool programWaits = false;
    std::uint32_t threadsWaiting = 0;
    HANDLE input = nullptr;
    ReadFileCall readFile = nullptr;
    std::uint64_t produced = 0;  // bytes put into the ring in this generation
    std::uint64_t consumed = 0;  // bytes taken from it
    bool endPending = false;     // an end, after the bytes in the ring
    ReadResult end{};
    std::array<std::uint8_t, kReadAheadRing> ring{};
};

ReadAhead readAhead;

std::size_t roomAhead() noexcept {
    return kReadAheadRing - static_cast<std::size_t>(readAhead.produced - readAhead.consumed);
}

bool threadMayRead() noexcept {
    return !readAhead.endPending && roomAhead() >= kReadAheadChunk;
}

void putIntoRing(const std::uint8_t* bytes, std::size_t count) noexcept {
    const std::size_t at = static_cast<std::size_t>(readAhead.produced % kReadAheadRing);
    const std::size_t first = std::min(count, kReadAheadRing - at);
    std::memcpy(readAhead.ring.data() + at, bytes, first);
    std::memcpy(readAhead.ring.data(), bytes + first, count - first);
    readAhead.produced += count;
}

DWORD WINAPI readAheadOfTheProgram(LPVOID generationNumber) {
    const auto generation =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(generationNumber));
    std::array<std::uint8_t, kReadAheadChunk> chunk{};
    AcquireSRWLockExclusive(&readAhead.lock);
    for (;;) {
        while (readAhead.generation == generation && !threadMayRead()) {
            ++readAhead.threadsWaiting;
            SleepConditionVariableSRW(&readAhead.taken, &readAhead.lock, INFINITE, 0);
            --readAhead.threadsWaiting;
        }
        if (readAhead.generation != generation) {
            break;
        }
        const HANDLE input = readAhead.input;
        const ReadFileCall readFile = readAhead.readFile;
        ReleaseSRWLockExclusive(&readAhead.lock);
        const ReadResult result = readWith(readFile, input, chunk.data(), kReadAheadChunk);
        AcquireSRWLockExclusive(&readAhead.lock);
        if (readAhead.generation != generation) {
            break;
        }
        if (result.succeeded && result.count > 0) {
            putIntoRing(chunk.data(), result.count);
        } else {
            readAhead.endPending = true;
            readAhead.end = result;
        }
        if (readAhead.programWaits) {
            WakeConditionVariable(&readAhead.arrived);
        }
    }
    ReleaseSRWLockExclusive(&readAhead.lock);
    return 0;
}

// With the lock held: the thread runs, started at the first read, so that nothing is read
// before the program asks; false when it cannot be started.
bool readAheadRuns() noexcept {
    if (readAhead.started) {
        return true;
    }
    readAhead.readFile = osCalls.readFile;
    // The generation is handed over as the thread's parameter.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    auto* const generation = reinterpret_cast<LPVOID>(std::uintptr_t{readAhead.generation});
    const HANDLE thread = CreateThread(nullptr, kReadAheadStack, readAheadOfTheProgram, generation,
                                       STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) {
        return false;
    }
    CloseHandle(thread);
    readAhead.started = true;
    return true;
}

void startReadAhead(HANDLE input) noexcept {
    AcquireSRWLockExclusive(&readAhead.lock);
    ++readAhead.generation;
    readAhead.started = false;
    readAhead.input = input;
    readAhead.produced = 0;
    readAhead.consumed = 0;
    readAhead.endPending = false;
    WakeAllConditionVariable(&readAhead.taken);  // a thread of the last generation ends
    ReleaseSRWLockExclusive(&readAhead.lock);
}

// False when the request came first.
bool readFromTheReadAhead(std::uint8_t* buffer, DWORD capacity, ReadResult& result) noexcept {
    AcquireSRWLockExclusive(&readAhead.lock);
    if (!readAheadRuns()) {
        const HANDLE input = readAhead.input;
        ReleaseSRWLockExclusive(&readAhead.lock);
        result = readWith(osCalls.readFile, input, buffer, capacity);
        return true;
    }
    while (readAhead.produced == readAhead.consumed && !readAhead.endPending &&
           interruptRequested == 0) {
        readAhead.programWaits = true;
        SleepConditionVariableSRW(&readAhead.arrived, &readAhead.lock, INFINITE, 0);
        readAhead.programWaits = false;
    }
    const bool served = interruptRequested == 0;
    if (served && readAhead.produced != readAhead.consumed) {
        const std::size_t at = static_cast<std::size_t>(readAhead.consumed % kReadAheadRing);
        const std::size_t count = std::min<std::size_t>(
            {capacity, static_cast<std::size_t>(readAhead.produced - readAhead.consumed),
             kReadAheadRing - at});
        std::memcpy(buffer, readAhead.ring.data() + at, count);
        readAhead.consumed += count;
        result = ReadResult{true, static_cast<DWORD>(count), 0};
    } else if (served) {
        result = readAhead.end;
        readAhead.endPending = false;
    }
    if (served && readAhead.threadsWaiting > 0 && threadMayRead()) {
        WakeAllConditionVariable(&readAhead.taken);
    }
    ReleaseSRWLockExclusive(&readAhead.lock);
    return served;
}

HANDLE standardHandle(std::uint16_t handle) noexcept {
    return GetStdHandle(handle == 0 ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
}

std::int32_t passedOn(DWORD error) noexcept {
    if (error >= kFirstDeviceFailure && error <= kLastDeviceFailure) {
        return kErrorDeviceFailure + static_cast<std::int32_t>(error - kFirstDeviceFailure);
    }
    return static_cast<std::int32_t>(error);
}

// The writer of a pipe has gone (ERROR_BROKEN_PIPE; ERROR_PIPE_NOT_CONNECTED under wine, or
// for a named pipe whose server has disconnected it), a pipe has nothing to give
// (ERROR_NO_DATA), or a file has ended: the end of the data, as a closed pipe is on Linux.
bool isEndOfData(DWORD error) noexcept {
    return error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED ||
           error == ERROR_NO_DATA || error == ERROR_HANDLE_EOF;
}

// Under wine a Unix SIGINT reaches the console control handler, with a console or without one.
// wine's ntdll names itself by an export of its own.
bool signalsReachTheHandler() noexcept {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// False when the request came first.
bool readByKind(HANDLE input, std::uint8_t* buffer, DWORD capacity, ReadResult& result) noexcept {
    switch (inputKind) {
        case InputKind::pipe:
            return readFromTheReadAhead(buffer, capacity, result);
        case InputKind::console:
        case InputKind::device:
            if (blockingRead.underway || readThreadReady()) {
                return readOnItsThread(input, buffer, capacity, result);
            }
            break;
        case InputKind::direct:
            break;
    }
    result = readWith(osCalls.readFile, input, buffer, capacity);
    return true;
}

void awaitLateRequest(DWORD milliseconds) noexcept {
    if (milliseconds > 0 && requestArrived != nullptr) {
        osCalls.waitForSingleObject(requestArrived, milliseconds);
    }
}

}  // namespace

Win32Calls& win32Calls() noexcept {
    return osCalls;
}

DWORD lateRequestMilliseconds() noexcept {
    return lateRequestWait;
}

BOOL WINAPI onConsoleControl(DWORD event) noexcept {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;  // closing the console, logging off, shutting down: the system's own
    }
    if (!requestsHeld.load()) {
        interruptRequested = 1;
        SetEvent(requestArrived);
        AcquireSRWLockExclusive(&readAhead.lock);
        WakeAllConditionVariable(&readAhead.arrived);
        ReleaseSRWLockExclusive(&readAhead.lock);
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
    DWORD mode = 0;  // only asked: the console's mode stays as the program found it
    switch (GetFileType(input)) {
        case FILE_TYPE_PIPE:
            inputKind = InputKind::pipe;
            break;
        case FILE_TYPE_CHAR:
            inputKind = osCalls.getConsoleMode(input, &mode) != FALSE ? InputKind::console
                                                                      : InputKind::device;
            break;
        default:
            inputKind = InputKind::direct;
            break;
    }
    // Without the event a read on a thread of its own could not be ended by the request.
    if (requestArrived == nullptr && inputKind != InputKind::pipe) {
        inputKind = InputKind::direct;
    }
    DWORD process = 0;
    if (osCalls.getConsoleProcessList(&process, 1) != 0) {
        lateRequestWait = kLateRequestFromTheConsole;
    } else {
        lateRequestWait = signalsReachTheHandler() ? kLateRequestFromASignal : 0;
    }
    endAwaited = false;
    startReadAhead(input);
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
    constexpr Transfer kAbortedByTheRequest{0, ERROR_OPERATION_ABORTED};
    if (interruptRequested != 0) {
        return kAbortedByTheRequest;
    }
    ReadResult result{};
    if (!readByKind(standardHandle(handle), buffer, capacity, result)) {
        return kAbortedByTheRequest;
    }
    if (result.succeeded && result.count > 0) {
        endAwaited = false;
        return Transfer{static_cast<std::uint16_t>(result.count), 0};
    }
    // Ctrl-C may abort a console read before the handler has run: that is a read of 0 bytes.
    const bool console = inputKind == InputKind::console;
    if (!result.succeeded && !isEndOfData(result.error) &&
        !(console && result.error == ERROR_OPERATION_ABORTED)) {
        return Transfer{0, passedOn(result.error)};
    }
    if (console) {
        awaitLateRequest(kLateRequestFromTheConsole);
    } else if (!endAwaited) {
        endAwaited = true;
        awaitLateRequest(lateRequestWait);
    }
    return interruptRequested != 0 ? kAbortedByTheRequest : Transfer{0, 0};
}

Transfer writeOutput(std::uint16_t handle, const std::uint8_t* bytes,
                     std::uint16_t count) noexcept {
    // A write is never cut short by the request: it ends as the system ends it, and the request
    // is acted on after it, so its bytes are handed over. A pipe whose reader has gone refuses
    // it (ERROR_NO_DATA or ERROR_BROKEN_PIPE; ERROR_PIPE_NOT_CONNECTED under wine, for a pipe
    // that wine made of a Unix pipe) like any other failure.
    DWORD written = 0;
    if (osCalls.writeFile(standardHandle(handle), bytes, count, &written, nullptr) == FALSE) {
        return Transfer{0, passedOn(GetLastError())};
    }
    return Transfer{static_cast<std::uint16_t>(std::min<DWORD>(written, count)), 0};
}

std::uintptr_t stackLowEnd() noexcept {
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);  // Windows 8 and later: the minimum this build states
    return low;
}

void exitProcess(std::uint8_t status) noexcept {
    ExitProcess(status);
}

}  // namespace trigroups::platform
