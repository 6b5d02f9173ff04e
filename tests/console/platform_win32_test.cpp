// The real Windows seam over real handles: a pipe whose writer has gone, a pipe whose reader
// has gone, the null device and a file as standard output, standard input that is not open,
// failures put in the way of ReadFile and WriteFile (device failures among them) alone and
// under the console, the request ending a blocked read, and the stack bounds. A case that ends
// the process, or leaves the request recorded for good, runs in a death test's child.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "console/detail/console_state.h"
#include "console/detail/platform_win32_calls.h"
#include "console/platform.h"
#include "console/termination.h"

namespace trigroups::platform {
namespace {

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

Pipe makePipe() {
    Pipe pipe;
    if (CreatePipe(&pipe.read, &pipe.write, nullptr, 0) == FALSE) {
        ADD_FAILURE() << "CreatePipe failed with " << GetLastError();
    }
    return pipe;
}

void closeHandle(HANDLE& handle) {
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

// A file of this test's own in the temporary folder, the same in a death test's child.
std::string scratchPath(const char* name) {
    std::array<char, MAX_PATH + 1> folder{};
    GetTempPathA(static_cast<DWORD>(folder.size()), folder.data());
    return std::string(folder.data()) + "trigroups-win32-test-" + name;
}

std::string contentsOf(const std::string& path) {
    std::string contents;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::array<char, 256> chunk{};
        for (std::size_t got = 0; (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) {
            contents.append(chunk.data(), got);
        }
        static_cast<void>(std::fclose(file));
    }
    return contents;
}

HANDLE createFile(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The standard handles and the seam's table of calls are put back after every case.
class PlatformWin32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        savedInput_ = GetStdHandle(STD_INPUT_HANDLE);
        savedOutput_ = GetStdHandle(STD_OUTPUT_HANDLE);
        savedCalls_ = win32Calls();
        interruptRequested = 0;
    }

    void TearDown() override {
        SetStdHandle(STD_INPUT_HANDLE, savedInput_);
        SetStdHandle(STD_OUTPUT_HANDLE, savedOutput_);
        win32Calls() = savedCalls_;
        startPlatform();
    }

    // Makes the handle standard input and lets the seam look at it again.
    static void useAsInput(HANDLE input) {
        SetStdHandle(STD_INPUT_HANDLE, input);
        startPlatform();
    }

    static void useAsOutput(HANDLE output) { SetStdHandle(STD_OUTPUT_HANDLE, output); }

    static Transfer readSome(std::uint8_t* buffer) { return readInput(0, buffer, 128); }

    static Transfer writeText(const std::string& text) {
        return writeOutput(1, reinterpret_cast<const std::uint8_t*>(text.data()),
                           static_cast<std::uint16_t>(text.size()));
    }

  private:
    HANDLE savedInput_ = nullptr;
    HANDLE savedOutput_ = nullptr;
    Win32Calls savedCalls_{};
};

TEST_F(PlatformWin32Test, PipeWhoseWriterHasGoneIsEndOfDataAndAskedAgain) {
    Pipe pipe = makePipe();
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(pipe.write, "5 4", 3, &written, nullptr));
    closeHandle(pipe.write);
    useAsInput(pipe.read);
    std::array<std::uint8_t, 128> buffer{};
    const Transfer data = readSome(buffer.data());
    const Transfer end = readSome(buffer.data());
    const Transfer again = readSome(buffer.data());
    EXPECT_EQ(data.error, 0);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + data.count), "5 4");
    EXPECT_EQ(end.error, 0);
    EXPECT_EQ(end.count, 0);
    EXPECT_EQ(again.error, 0);
    EXPECT_EQ(again.count, 0);
    closeHandle(pipe.read);
}

TEST_F(PlatformWin32Test, PipeWhoseReaderHasGoneRefusesTheWriteWithItsNumber) {
    Pipe pipe = makePipe();
    closeHandle(pipe.read);
    useAsOutput(pipe.write);
    const Transfer refused = writeText("31\r\n");
    EXPECT_EQ(refused.count, 0);
    EXPECT_TRUE(refused.error == ERROR_NO_DATA || refused.error == ERROR_BROKEN_PIPE)
        << refused.error;
    closeHandle(pipe.write);
}

TEST_F(PlatformWin32Test, NullDeviceIsACharacterDeviceThatTakesEverything) {
    HANDLE null = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(null, INVALID_HANDLE_VALUE);
    useAsOutput(null);
    EXPECT_TRUE(isCharacterDevice(1));
    const Transfer written = writeText("numarul 1 grupa 4");
    EXPECT_EQ(written.error, 0);
    EXPECT_EQ(written.count, 17);
    closeHandle(null);
}

TEST_F(PlatformWin32Test, FileIsNoDeviceAndGetsTheBytesAsTheyAre) {
    const std::string path = scratchPath("file-output");
    HANDLE file = createFile(path);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    useAsOutput(file);
    EXPECT_FALSE(isCharacterDevice(1));
    const std::string bytes = std::string("31\r\n") + '\x1a' + "x\n";
    const Transfer written = writeText(bytes);
    closeHandle(file);
    EXPECT_EQ(written.error, 0);
    EXPECT_EQ(written.count, 7);
    EXPECT_EQ(contentsOf(path), bytes);
    DeleteFileA(path.c_str());
}

TEST_F(PlatformWin32Test, PipeIsNoDevice) {
    Pipe pipe = makePipe();
    useAsOutput(pipe.write);
    EXPECT_FALSE(isCharacterDevice(1));
    closeHandle(pipe.read);
    closeHandle(pipe.write);
}

TEST_F(PlatformWin32Test, InputThatIsNotOpenIsRefusedWithInvalidHandle) {
    useAsInput(nullptr);
    std::array<std::uint8_t, 128> buffer{};
    const Transfer refused = readSome(buffer.data());
    EXPECT_EQ(refused.count, 0);
    EXPECT_EQ(refused.error, ERROR_INVALID_HANDLE);
}

TEST_F(PlatformWin32Test, AFileAsInputIsReadAsItIs) {
    const std::string path = scratchPath("file-input");
    HANDLE file = createFile(path);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "5\n4\r\n\x1a", 6, &written, nullptr));
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    useAsInput(file);
    std::array<std::uint8_t, 128> buffer{};
    const Transfer data = readSome(buffer.data());
    const Transfer end = readSome(buffer.data());
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + data.count), "5\n4\r\n\x1a");
    EXPECT_EQ(end.error, 0);
    EXPECT_EQ(end.count, 0);
    closeHandle(file);
    DeleteFileA(path.c_str());
}

// Failures put in the way of ReadFile and WriteFile: the number each is passed on as.
DWORD injectedError = 0;

BOOL WINAPI failingReadFile(HANDLE /*file*/, LPVOID /*buffer*/, DWORD /*capacity*/, LPDWORD count,
                            LPOVERLAPPED /*overlapped*/) {
    *count = 0;
    SetLastError(injectedError);
    return FALSE;
}

BOOL WINAPI failingWriteFile(HANDLE /*file*/, LPCVOID /*bytes*/, DWORD /*count*/, LPDWORD written,
                             LPOVERLAPPED /*overlapped*/) {
    *written = 0;
    SetLastError(injectedError);
    return FALSE;
}

struct InjectedFailure {
    const char* name;
    bool onRead;
    DWORD error;
    std::int32_t passedOn;  // 0 for a read: end of data
};

class InjectedFailures : public PlatformWin32Test,
                         public ::testing::WithParamInterface<InjectedFailure> {};

TEST_P(InjectedFailures, ArePassedOnAsTheirCode) {
    const InjectedFailure& failure = GetParam();
    injectedError = failure.error;
    Pipe pipe = makePipe();
    useAsInput(pipe.read);  // a pipe with nothing in it: the read that waits
    useAsOutput(pipe.write);
    win32Calls() = Win32Calls{failingReadFile, failingWriteFile};
    std::array<std::uint8_t, 128> buffer{};
    const Transfer result = failure.onRead ? readSome(buffer.data()) : writeText("31\r\n");
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(result.error, failure.passedOn);
    closeHandle(pipe.read);
    closeHandle(pipe.write);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InjectedFailures,
    ::testing::Values(InjectedFailure{"WriteProtectedIs150", false, ERROR_WRITE_PROTECT, 150},
                      InjectedFailure{"NotReadyOnReadIs152", true, ERROR_NOT_READY, 152},
                      InjectedFailure{"NotReadyOnWriteIs152", false, ERROR_NOT_READY, 152},
                      InjectedFailure{"CrcErrorIs154", true, ERROR_CRC, 154},
                      InjectedFailure{"SectorNotFoundIs158", true, ERROR_SECTOR_NOT_FOUND, 158},
                      InjectedFailure{"WriteFaultIs160", false, ERROR_WRITE_FAULT, 160},
                      InjectedFailure{"ReadFaultIs161", true, ERROR_READ_FAULT, 161},
                      InjectedFailure{"GeneralFailureIs162", false, ERROR_GEN_FAILURE, 162},
                      InjectedFailure{"BelowTheDevicesUnchanged", false, ERROR_INVALID_ACCESS, 12},
                      InjectedFailure{"AboveTheDevicesUnchanged", false, ERROR_SHARING_VIOLATION,
                                      32},
                      InjectedFailure{"AccessDeniedUnchanged", true, ERROR_ACCESS_DENIED, 5},
                      InjectedFailure{"DiskFullUnchanged", false, ERROR_DISK_FULL, 112},
                      InjectedFailure{"ReaderGoneUnchanged", false, ERROR_NO_DATA, 232},
                      InjectedFailure{"BrokenPipeOnWriteUnchanged", false, ERROR_BROKEN_PIPE, 109},
                      InjectedFailure{"BrokenPipeOnReadIsEndOfData", true, ERROR_BROKEN_PIPE, 0},
                      InjectedFailure{"EndOfFileOnReadIsEndOfData", true, ERROR_HANDLE_EOF, 0},
                      InjectedFailure{"LowBitsZeroLeftToTheConsole", false, 0x100, 0x100}),
    [](const ::testing::TestParamInfo<InjectedFailure>& param) {
        return std::string(param.param.name);
    });

// The same failures through the console's writer on the null device: the code it stores, with
// the console's own rule for a number whose low 8 bits are 0.
struct StoredCode {
    DWORD error;
    std::uint16_t ioResult;
};

class WriterOverTheSeam : public PlatformWin32Test,
                          public ::testing::WithParamInterface<StoredCode> {};

TEST_P(WriterOverTheSeam, StoresTheCode) {
    HANDLE null = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(null, INVALID_HANDLE_VALUE);
    useAsOutput(null);
    consoleState() = ConsoleState{};
    consoleWriter().open();
    injectedError = GetParam().error;
    win32Calls() = Win32Calls{failingReadFile, failingWriteFile};
    consoleWriter().writeText("numarul 1 grupa 4", 0);
    consoleWriter().endWrite();
    EXPECT_EQ(ioResult(), GetParam().ioResult);
    consoleState() = ConsoleState{};
    closeHandle(null);
}

INSTANTIATE_TEST_SUITE_P(Codes, WriterOverTheSeam,
                         ::testing::Values(StoredCode{ERROR_NOT_READY, 152},
                                           StoredCode{ERROR_GEN_FAILURE, 162},
                                           StoredCode{ERROR_NO_DATA, 232}, StoredCode{0x100, 5},
                                           StoredCode{0x113, 0x113}, StoredCode{0x10005, 5}));

TEST_F(PlatformWin32Test, PendingRequestStopsAReadWithoutConsumingInput) {
    Pipe pipe = makePipe();
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(pipe.write, "7", 1, &written, nullptr));
    useAsInput(pipe.read);
    interruptRequested = 1;
    std::array<std::uint8_t, 128> buffer{};
    const Transfer stopped = readSome(buffer.data());
    interruptRequested = 0;
    const Transfer next = readSome(buffer.data());
    EXPECT_NE(stopped.error, 0);
    EXPECT_EQ(stopped.count, 0);
    EXPECT_EQ(next.error, 0);
    EXPECT_EQ(next.count, 1);
    closeHandle(pipe.read);
    closeHandle(pipe.write);
}

TEST_F(PlatformWin32Test, StackLowEndLiesBelowTheFrameWithinTheReservation) {
    const std::uintptr_t lowEnd = stackLowEnd();
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    ASSERT_NE(lowEnd, 0U);
    EXPECT_LT(lowEnd, frame);
    EXPECT_EQ(lowEnd, low);
    EXPECT_LT(frame, high);
}

// The checks of one death test's child: it ends with the number of the first that failed
// (0: all held), and the failed check names itself on standard error.
class ChildChecks {
  public:
    void holds(bool condition, const char* what) {
        ++count_;
        if (!condition && firstFailed_ == 0) {
            firstFailed_ = count_;
            static_cast<void>(std::fprintf(stderr, "check %d failed: %s\n", count_, what));
        }
    }
    [[noreturn]] void end() const { ExitProcess(static_cast<UINT>(firstFailed_)); }

  private:
    int count_ = 0;
    int firstFailed_ = 0;
};

// A read that should have ended but blocks ends its death test's child with this status, which
// fails the test instead of hanging it.
constexpr UINT kHungStatus = 124;
constexpr DWORD kHangLimitMilliseconds = 30'000;

void limitTheHang() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kHangLimitMilliseconds));
        ExitProcess(kHungStatus);
    }).detach();
}

// Calls the handler as the system does, on a thread of its own, a little after the read began.
std::thread controlEventLater(DWORD event) {
    return std::thread([event] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        onConsoleControl(event);
    });
}

// Nothing is ever written to the pipe: only the request can end the read.
[[noreturn]] void readBlockedOnAPipeUntil(DWORD event) {
    limitTheHang();
    Pipe pipe = makePipe();
    SetStdHandle(STD_INPUT_HANDLE, pipe.read);
    startPlatform();
    std::thread control = controlEventLater(event);
    std::array<std::uint8_t, 128> buffer{};
    const Transfer result = readInput(0, buffer.data(), 128);
    control.join();
    ChildChecks checks;
    checks.holds(result.count == 0 && result.error != 0, "the read ends unserved");
    checks.holds(interruptRequested != 0, "the request is recorded");
    checks.end();
}

// A pipe of one byte's buffer, which nobody reads for a while: the write of 128 bytes blocks
// until it does, and the request meanwhile cuts nothing short.
[[noreturn]] void writeBlockedOnAPipeWhenCtrlCArrives() {
    limitTheHang();
    Pipe pipe;
    if (CreatePipe(&pipe.read, &pipe.write, nullptr, 1) == FALSE) {
        ExitProcess(1);
    }
    SetStdHandle(STD_OUTPUT_HANDLE, pipe.write);
    startPlatform();
    DWORD drained = 0;
    std::thread reader([&pipe, &drained] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        std::array<char, 256> chunk{};
        DWORD got = 0;
        while (drained < 128 && ReadFile(pipe.read, chunk.data(), 256, &got, nullptr) != FALSE) {
            drained += got;
        }
    });
    std::thread control = controlEventLater(CTRL_C_EVENT);
    const std::array<std::uint8_t, 128> bytes{};
    const Transfer written = writeOutput(1, bytes.data(), 128);
    control.join();
    reader.join();
    ChildChecks checks;
    checks.holds(written.error == 0 && written.count == 128, "every byte is handed over");
    checks.holds(drained == 128, "and reaches the reader");
    checks.holds(interruptRequested != 0, "the request is recorded for after the write");
    checks.end();
}

[[noreturn]] void controlEventsBeforeAndAfterTheHold() {
    startPlatform();
    ChildChecks checks;
    checks.holds(onConsoleControl(CTRL_CLOSE_EVENT) == FALSE, "closing is left to the system");
    checks.holds(onConsoleControl(CTRL_LOGOFF_EVENT) == FALSE, "so is logging off");
    checks.holds(interruptRequested == 0, "neither is a request");
    holdInterrupts();
    checks.holds(onConsoleControl(CTRL_C_EVENT) == TRUE, "Ctrl-C once held is handled");
    checks.holds(interruptRequested == 0, "but not recorded");
    checks.end();
}

// The console over the real seam, standard output a file: the closing wait, which the request
// ends as halt(255).
[[noreturn]] void closingWaitInterrupted(const std::string& outputPath) {
    limitTheHang();
    Pipe pipe = makePipe();
    DWORD written = 0;
    WriteFile(pipe.write, "5 4 7\r\n", 7, &written, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, createFile(outputPath));
    SetStdHandle(STD_INPUT_HANDLE, pipe.read);
    startUp();
    consoleReader().readInt32();
    consoleReader().skipLine();
    consoleWriter().writeText("numarul 1 grupa 4", 0);
    consoleWriter().endWrite();
    std::thread control = controlEventLater(CTRL_C_EVENT);
    control.detach();
    consoleReader().skipLine();
    ExitProcess(1);  // not reached: the request ends the run in the wait
}

[[noreturn]] void runErrorAfterText(const std::string& outputPath) {
    SetStdHandle(STD_OUTPUT_HANDLE, createFile(outputPath));
    startUp();
    consoleWriter().writeText("numarul 0", 0);
    runError(152, ErrorLocation{0x2421, 0x0015});
}

using PlatformWin32DeathTest = PlatformWin32Test;

TEST_F(PlatformWin32DeathTest, CtrlCAndCtrlBreakEndAReadBlockedOnAPipe) {
    EXPECT_EXIT(readBlockedOnAPipeUntil(CTRL_C_EVENT), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(readBlockedOnAPipeUntil(CTRL_BREAK_EVENT), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlatformWin32DeathTest, WriteBlockedWhenCtrlCArrivesHandsOverEveryByte) {
    EXPECT_EXIT(writeBlockedOnAPipeWhenCtrlCArrives(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlatformWin32DeathTest, HandlerRecordsOnlyCtrlCAndCtrlBreakAndNothingOnceHeld) {
    EXPECT_EXIT(controlEventsBeforeAndAfterTheHold(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlatformWin32DeathTest, RequestDuringTheClosingWaitEndsWith255KeepingTheText) {
    const std::string path = scratchPath("interrupted-wait");
    EXPECT_EXIT(closingWaitInterrupted(path), ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(contentsOf(path), "numarul 1 grupa 4");
    DeleteFileA(path.c_str());
}

TEST_F(PlatformWin32DeathTest, RunErrorWritesTheMessageAfterTheTextAndExitsWithItsNumber) {
    const std::string path = scratchPath("run-error");
    EXPECT_EXIT(runErrorAfterText(path), ::testing::ExitedWithCode(152), "");
    EXPECT_EQ(contentsOf(path), "numarul 0Runtime error 152 at 2421:0015.\r\n");
    DeleteFileA(path.c_str());
}

}  // namespace
}  // namespace trigroups::platform
