// The real Windows seam over real handles: a pipe whose writer has gone, a pipe whose reader
// has gone, the null device and a file as standard output, standard input that is not open,
// a pipe read ahead of the program, failures put in the way of ReadFile and WriteFile (device
// failures among them) alone and under the console, the request ending a blocked read, the
// request that arrives just after an end of the data, and the stack bounds. A case that ends
// the process, or leaves the request recorded for good, runs in a death test's child.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    closeHandle(pipe.write);
    closeHandle(pipe.read);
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
    win32Calls().readFile = failingReadFile;
    win32Calls().writeFile = failingWriteFile;
    std::array<std::uint8_t, 128> buffer{};
    const Transfer result = failure.onRead ? readSome(buffer.data()) : writeText("31\r\n");
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(result.error, failure.passedOn);
    closeHandle(pipe.write);
    closeHandle(pipe.read);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InjectedFailures,
    ::testing::Values(
        InjectedFailure{"WriteProtectedIs150", false, ERROR_WRITE_PROTECT, 150},
        InjectedFailure{"NotReadyOnReadIs152", true, ERROR_NOT_READY, 152},
        InjectedFailure{"NotReadyOnWriteIs152", false, ERROR_NOT_READY, 152},
        InjectedFailure{"CrcErrorIs154", true, ERROR_CRC, 154},
        InjectedFailure{"SectorNotFoundIs158", true, ERROR_SECTOR_NOT_FOUND, 158},
        InjectedFailure{"WriteFaultIs160", false, ERROR_WRITE_FAULT, 160},
        InjectedFailure{"ReadFaultIs161", true, ERROR_READ_FAULT, 161},
        InjectedFailure{"GeneralFailureIs162", false, ERROR_GEN_FAILURE, 162},
        InjectedFailure{"BelowTheDevicesUnchanged", false, ERROR_INVALID_ACCESS, 12},
        InjectedFailure{"AboveTheDevicesUnchanged", false, ERROR_SHARING_VIOLATION, 32},
        InjectedFailure{"AccessDeniedUnchanged", true, ERROR_ACCESS_DENIED, 5},
        InjectedFailure{"DiskFullUnchanged", false, ERROR_DISK_FULL, 112},
        InjectedFailure{"ReaderGoneUnchanged", false, ERROR_NO_DATA, 232},
        InjectedFailure{"BrokenPipeOnWriteUnchanged", false, ERROR_BROKEN_PIPE, 109},
        InjectedFailure{"NotConnectedOnWriteUnchanged", false, ERROR_PIPE_NOT_CONNECTED, 233},
        InjectedFailure{"BrokenPipeOnReadIsEndOfData", true, ERROR_BROKEN_PIPE, 0},
        InjectedFailure{"NotConnectedOnReadIsEndOfData", true, ERROR_PIPE_NOT_CONNECTED, 0},
        InjectedFailure{"NoDataOnReadIsEndOfData", true, ERROR_NO_DATA, 0},
        InjectedFailure{"EndOfFileOnReadIsEndOfData", true, ERROR_HANDLE_EOF, 0},
        InjectedFailure{"AbortedPipeReadUnchanged", true, ERROR_OPERATION_ABORTED, 995},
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
    win32Calls().writeFile = failingWriteFile;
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
    closeHandle(pipe.write);
    closeHandle(pipe.read);
}

// ReadFile as a script for one handle: each step gives its bytes (as many as a read asks for,
// the rest to the next read), a read of 0 bytes (no bytes, no error) or a failure; after the
// last step the pipe's writer has gone. A step may first make the request, as the system would,
// on a thread of its own. Reads of any other handle find the writer gone at once: a read-ahead
// thread of an earlier start may still make one, of its own handle.
struct ReadStep {
    std::string bytes;
    DWORD error = 0;
    bool requestFirst = false;
};

struct ReadScript {
    std::mutex lock;
    HANDLE input = nullptr;
    std::vector<ReadStep> steps;
    std::size_t next = 0;
    std::size_t given = 0;  // of the bytes of steps[next]
};

ReadScript readScript;

void makeTheRequest() {
    std::thread([] { onConsoleControl(CTRL_C_EVENT); }).join();
}

void setReadScript(HANDLE input, std::vector<ReadStep> steps) {
    const std::lock_guard<std::mutex> hold(readScript.lock);
    readScript.input = input;
    readScript.steps = std::move(steps);
    readScript.next = 0;
    readScript.given = 0;
}

BOOL WINAPI scriptedReadFile(HANDLE file, LPVOID buffer, DWORD capacity, LPDWORD count,
                             LPOVERLAPPED /*overlapped*/) {
    const std::lock_guard<std::mutex> hold(readScript.lock);
    *count = 0;
    if (file != readScript.input || readScript.next == readScript.steps.size()) {
        SetLastError(ERROR_BROKEN_PIPE);
        return FALSE;
    }
    const ReadStep& step = readScript.steps[readScript.next];
    if (step.requestFirst) {
        makeTheRequest();
    }
    const std::size_t given = std::min<std::size_t>(capacity, step.bytes.size() - readScript.given);
    std::copy_n(step.bytes.begin() + static_cast<std::ptrdiff_t>(readScript.given), given,
                static_cast<char*>(buffer));
    *count = static_cast<DWORD>(given);
    readScript.given += given;
    if (readScript.given == step.bytes.size()) {
        ++readScript.next;
        readScript.given = 0;
    }
    SetLastError(step.error);
    return step.error == 0 ? TRUE : FALSE;
}

// The seam's waits for a late request, made on the program's thread: their lengths, and, when
// asked, the request made in the wait, after the end of the data has come.
struct LateWaits {
    std::vector<DWORD> milliseconds;
    bool requestInTheWait = false;
};

LateWaits lateWaits;

DWORD WINAPI recordedWait(HANDLE object, DWORD milliseconds) {
    lateWaits.milliseconds.push_back(milliseconds);
    if (lateWaits.requestInTheWait) {
        makeTheRequest();
    }
    return WaitForSingleObject(object, milliseconds);
}

DWORD WINAPI withAConsole(LPDWORD processes, DWORD capacity) {
    if (capacity > 0) {
        processes[0] = GetCurrentProcessId();
    }
    return 1;
}

DWORD WINAPI withoutAConsole(LPDWORD /*processes*/, DWORD /*capacity*/) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

BOOL WINAPI everyHandleIsTheConsole(HANDLE /*console*/, LPDWORD mode) {
    *mode = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    return TRUE;
}

// The seam's answers to reads, of the capacities in turn, until the given number of ends of
// the data: the bytes read between two other answers as one piece, a read of 0 bytes as "end",
// a failure as "failed" and its number.
std::vector<std::string> answersUntil(std::size_t ends,
                                      const std::vector<std::uint16_t>& capacities) {
    std::vector<std::string> answers;
    std::string piece;
    std::array<std::uint8_t, 128> buffer{};
    for (std::size_t i = 0; ends > 0; ++i) {
        const Transfer result = readInput(0, buffer.data(), capacities[i % capacities.size()]);
        if (result.count > 0) {
            piece.append(buffer.begin(), buffer.begin() + result.count);
            continue;
        }
        if (!piece.empty()) {
            answers.push_back(piece);
            piece.clear();
        }
        answers.push_back(result.error == 0 ? "end" : "failed " + std::to_string(result.error));
        ends -= result.error == 0 ? 1U : 0U;
    }
    return answers;
}

// The seam over scripted reads, its waits for a late request recorded, without a console
// unless a case says otherwise.
class ScriptedReadsTest : public PlatformWin32Test {
  protected:
    void SetUp() override {
        PlatformWin32Test::SetUp();
        setReadScript(nullptr, {});
        lateWaits = LateWaits{};
        win32Calls().readFile = scriptedReadFile;
        win32Calls().waitForSingleObject = recordedWait;
        win32Calls().getConsoleProcessList = withoutAConsole;
    }

    // A new pipe as standard input, whose reads the script answers. It stays open, so that
    // no later pipe has its handle while a read-ahead thread of this start may still ask for it.
    static void readFromAPipe(std::vector<ReadStep> steps) {
        const HANDLE input = makePipe().read;
        setReadScript(input, std::move(steps));
        useAsInput(input);
    }
};

// Pieces of many sizes, some larger than the read-ahead's ring, with reads of 0 bytes among
// them (two in a row once) and a failure: the program's reads of 128, 1 and 127 bytes get the
// same bytes and the same ends, in the same places, and the end stays once the writer has gone.
TEST_F(ScriptedReadsTest, ReadAheadGivesEveryByteAndEveryEndInItsPlace) {
    std::vector<ReadStep> steps;
    std::vector<std::string> expected;
    std::uint32_t state = 12345;
    const auto nextRandom = [&state] {
        state = state * 1103515245U + 12345U;
        return state >> 8U;
    };
    std::string piece;
    for (int i = 0; i < 60; ++i) {
        std::string bytes(i % 10 == 3 ? 300000 : nextRandom() % 70000 + 1, '\0');
        std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(nextRandom()); });
        steps.push_back(ReadStep{bytes});
        piece += bytes;
        if (i % 7 == 6 || i == 40) {
            const bool failure = i == 40;
            steps.push_back(ReadStep{"", failure ? DWORD{ERROR_NOT_READY} : 0});
            expected.push_back(piece);
            expected.emplace_back(failure ? "failed 152" : "end");
            piece.clear();
        }
        if (i == 13) {
            steps.push_back(ReadStep{});
            expected.emplace_back("end");
        }
    }
    expected.push_back(piece);
    expected.emplace_back("end");  // the writer has gone
    readFromAPipe(steps);

    const auto ends = static_cast<std::size_t>(std::count(expected.begin(), expected.end(), "end"));
    const std::vector<std::string> answers = answersUntil(ends, {128, 1, 127});
    const auto sizes = [](const std::vector<std::string>& pieces) {
        std::vector<std::string> shown;
        shown.reserve(pieces.size());
        for (const std::string& p : pieces) {
            shown.push_back(p == "end" || p.rfind("failed", 0) == 0 ? p : std::to_string(p.size()));
        }
        return shown;
    };
    EXPECT_EQ(sizes(answers), sizes(expected));
    EXPECT_TRUE(answers == expected) << "the pieces have the expected sizes but other bytes";
    std::array<std::uint8_t, 128> buffer{};
    const Transfer again = readSome(buffer.data());
    EXPECT_EQ(again.count, 0);
    EXPECT_EQ(again.error, 0);
}

// An end of the data waits for a late request once, until bytes come again: with a console as
// long as the console may take to call the handler, and without one under wine, where a Unix
// SIGINT reaches it all the same, a shorter time.
TEST_F(ScriptedReadsTest, AnEndWaitsForALateRequestOnceUntilBytesComeAgain) {
    for (const bool console : {true, false}) {
        SCOPED_TRACE(console ? "with a console" : "without a console");
        lateWaits = LateWaits{};
        win32Calls().getConsoleProcessList = console ? withAConsole : withoutAConsole;
        readFromAPipe({ReadStep{"ab"}, ReadStep{}, ReadStep{}, ReadStep{"cd"}});
        const DWORD wait = lateRequestMilliseconds();
        EXPECT_EQ(answersUntil(3, {128}),
                  (std::vector<std::string>{"ab", "end", "end", "cd", "end"}));
        EXPECT_EQ(answersUntil(1, {128}), std::vector<std::string>{"end"});
        EXPECT_EQ(lateWaits.milliseconds, (std::vector<DWORD>{wait, wait}));
        if (console) {
            EXPECT_EQ(wait, 200U);
        } else {
            EXPECT_GT(wait, 0U);  // the tests run under wine
            EXPECT_LT(wait, 200U);
        }
    }
}

// Ctrl-C may abort a console read before the handler has run: without a request that is a
// read of nothing, the console's own end, which waits for the request each time.
TEST_F(ScriptedReadsTest, AnAbortedConsoleReadIsAReadOfNothing) {
    HANDLE null = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(null, INVALID_HANDLE_VALUE);
    win32Calls().getConsoleMode = everyHandleIsTheConsole;
    setReadScript(null, {ReadStep{"5 4"}, ReadStep{"", ERROR_OPERATION_ABORTED},
                         ReadStep{"", ERROR_OPERATION_ABORTED}, ReadStep{"7\r\n"}});
    useAsInput(null);
    EXPECT_EQ(answersUntil(3, {128}),
              (std::vector<std::string>{"5 4", "end", "end", "7\r\n", "end"}));
    EXPECT_EQ(lateWaits.milliseconds, (std::vector<DWORD>{200, 200, 200}));
    closeHandle(null);
}

// A real pipe, written in pieces of many sizes by a thread of the test, then closed.
TEST_F(PlatformWin32Test, ReadAheadOfARealPipeGivesItsBytesThenItsEnd) {
    Pipe pipe = makePipe();
    std::string bytes(1 << 20, '\0');
    std::uint32_t state = 7;
    std::generate(bytes.begin(), bytes.end(), [&state] {
        state = state * 1103515245U + 12345U;
        return static_cast<char>(state >> 16U);
    });
    useAsInput(pipe.read);
    std::thread writer([&pipe, &bytes] {
        for (std::size_t at = 0, size = 1; at < bytes.size(); at += size, size = size * 3 % 10007) {
            DWORD written = 0;
            const auto count = static_cast<DWORD>(std::min(size, bytes.size() - at));
            if (WriteFile(pipe.write, bytes.data() + at, count, &written, nullptr) == FALSE) {
                break;
            }
        }
        closeHandle(pipe.write);
    });
    const std::vector<std::string> answers = answersUntil(2, {128});
    writer.join();
    ASSERT_EQ(answers.size(), 3U);
    EXPECT_TRUE(answers[0] == bytes) << answers[0].size() << " bytes";
    EXPECT_EQ(answers[1], "end");
    EXPECT_EQ(answers[2], "end");
    closeHandle(pipe.read);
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

// The request and an end of the data, in either order: the request arrives in the wait that
// follows the end, or it is made before the read that finds the end returns. The read ends
// unserved either way, and the request is recorded.
enum class InputOf : std::uint8_t { pipe, file, console };

struct EndAndRequest {
    const char* name;
    InputOf input;
    ReadStep end;  // for a pipe and the console; a file ends by itself
    bool requestInTheWait;
};

HANDLE inputFor(InputOf input) {
    switch (input) {
        case InputOf::pipe:
            return makePipe().read;  // its writer stays open: only the script ends the data
        case InputOf::file:
            return createFile(scratchPath("empty-input"));
        case InputOf::console:
            win32Calls().getConsoleMode = everyHandleIsTheConsole;
            return CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    }
    return nullptr;
}

[[noreturn]] void readWhenAnEndAndTheRequestCome(const EndAndRequest& c) {
    limitTheHang();
    if (c.input != InputOf::file) {
        win32Calls().readFile = scriptedReadFile;
    }
    win32Calls().waitForSingleObject = recordedWait;
    const HANDLE input = inputFor(c.input);
    setReadScript(input, {c.end});
    lateWaits.requestInTheWait = c.requestInTheWait;
    SetStdHandle(STD_INPUT_HANDLE, input);
    startPlatform();
    std::array<std::uint8_t, 128> buffer{};
    const Transfer result = readInput(0, buffer.data(), 128);
    ChildChecks checks;
    checks.holds(result.count == 0 && result.error != 0, "the read ends unserved");
    checks.holds(interruptRequested != 0, "the request is recorded");
    checks.end();
}

class EndAndRequestOrder : public PlatformWin32Test,
                           public ::testing::WithParamInterface<EndAndRequest> {};

TEST_P(EndAndRequestOrder, EndsTheReadWithTheRequest) {
    EXPECT_EXIT(readWhenAnEndAndTheRequestCome(GetParam()), ::testing::ExitedWithCode(0), "");
    DeleteFileA(scratchPath("empty-input").c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, EndAndRequestOrder,
    ::testing::Values(
        EndAndRequest{"PipeReadOfNothingThenTheRequest", InputOf::pipe, ReadStep{}, true},
        EndAndRequest{"WriterGoneThenTheRequest", InputOf::pipe, ReadStep{"", ERROR_BROKEN_PIPE},
                      true},
        EndAndRequest{"EndOfAFileThenTheRequest", InputOf::file, ReadStep{}, true},
        EndAndRequest{"AbortedConsoleReadThenTheRequest", InputOf::console,
                      ReadStep{"", ERROR_OPERATION_ABORTED}, true},
        EndAndRequest{"ConsoleReadOfNothingThenTheRequest", InputOf::console, ReadStep{}, true},
        EndAndRequest{"RequestThenTheWriterGone", InputOf::pipe,
                      ReadStep{"", ERROR_BROKEN_PIPE, true}, false},
        EndAndRequest{"RequestThenAnAbortedConsoleRead", InputOf::console,
                      ReadStep{"", ERROR_OPERATION_ABORTED, true}, false}),
    [](const ::testing::TestParamInfo<EndAndRequest>& param) {
        return std::string(param.param.name);
    });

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
