// The Windows programs' answer to Ctrl-C from their console, as the system delivers it: this
// test gets a console of its own, starts a program on it with pipes for its standard streams,
// and sends the console's Ctrl-C to every process on it. Ctrl-Break cannot be sent this way
// under wine; the seam's tests call the handler with it instead.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

namespace trigroups::runs {
namespace {

constexpr DWORD kRunLimitMilliseconds = 30'000;

// The test itself outlives every Ctrl-C it sends.
BOOL WINAPI keepRunning(DWORD /*event*/) {
    return TRUE;
}

class ConsoleOfItsOwn : public ::testing::Environment {
  public:
    void SetUp() override {
        FreeConsole();
        ASSERT_TRUE(AllocConsole()) << "no console: " << GetLastError();
        ASSERT_TRUE(SetConsoleCtrlHandler(keepRunning, TRUE));
    }
};

const ::testing::Environment* const kConsole =
    ::testing::AddGlobalTestEnvironment(new ConsoleOfItsOwn);

enum class CtrlC { handled, ignoredFromTheStart };

// The program on the test's console, its standard input and output pipes of the test's.
class ProgramOnTheConsole {
  public:
    ProgramOnTheConsole(const char* program, CtrlC ctrlC) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        HANDLE childInput = nullptr;
        HANDLE childOutput = nullptr;
        if (CreatePipe(&childInput, &input_, &inheritable, 0) == FALSE ||
            CreatePipe(&output_, &childOutput, &inheritable, 0) == FALSE) {
            ADD_FAILURE() << "CreatePipe failed with " << GetLastError();
            return;
        }
        SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        DuplicateHandle(GetCurrentProcess(), childInput, GetCurrentProcess(), &unread_, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);

        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childInput;
        startup.hStdOutput = childOutput;
        startup.hStdError = childOutput;
        std::string commandLine = std::string("\"") + program + "\"";
        // A child inherits whether Ctrl-C is ignored.
        if (ctrlC == CtrlC::ignoredFromTheStart) {
            SetConsoleCtrlHandler(nullptr, TRUE);
        }
        const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                            nullptr, nullptr, &startup, &process_);
        if (ctrlC == CtrlC::ignoredFromTheStart) {
            SetConsoleCtrlHandler(nullptr, FALSE);
        }
        if (started == FALSE) {
            ADD_FAILURE() << "cannot start " << program << ": " << GetLastError();
        }
        CloseHandle(childInput);
        CloseHandle(childOutput);
        reader_ = std::thread([this] { collectOutput(); });
    }

    ProgramOnTheConsole(const ProgramOnTheConsole&) = delete;
    ProgramOnTheConsole& operator=(const ProgramOnTheConsole&) = delete;

    ~ProgramOnTheConsole() {
        if (process_.hProcess != nullptr &&
            WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 99);
        }
        finish();
        for (HANDLE handle : {input_, unread_, output_, process_.hProcess, process_.hThread}) {
            if (handle != nullptr) {
                CloseHandle(handle);
            }
        }
    }

    void type(const std::string& bytes) {
        DWORD written = 0;
        WriteFile(input_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }

    // The end of the program's input, as when the program that writes it ends.
    void closeInput() {
        CloseHandle(input_);
        CloseHandle(unread_);
        input_ = nullptr;
        unread_ = nullptr;
    }

    // Waits until the program has taken every byte typed so far, then a little longer, so
    // that it has got on to its next read or into its computation.
    bool tookTheInput() const {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (DWORD waiting = 1; waiting > 0;) {
            if (PeekNamedPipe(unread_, nullptr, 0, nullptr, &waiting, nullptr) == FALSE ||
                std::chrono::steady_clock::now() > limit) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return true;
    }

    bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    // Its exit status once it has ended by itself, its input still open, or -1 when it does
    // not end in time; what it wrote is in output().
    int finish() {
        if (finished_) {
            return status_;
        }
        finished_ = true;
        if (process_.hProcess != nullptr &&
            WaitForSingleObject(process_.hProcess, kRunLimitMilliseconds) == WAIT_OBJECT_0) {
            DWORD status = 0;
            GetExitCodeProcess(process_.hProcess, &status);
            status_ = static_cast<int>(status);
        } else if (process_.hProcess != nullptr) {
            TerminateProcess(process_.hProcess, 99);
        }
        if (input_ != nullptr) {
            CloseHandle(input_);
            input_ = nullptr;
        }
        if (reader_.joinable()) {
            reader_.join();
        }
        return status_;
    }

    const std::string& output() const { return written_; }

  private:
    void collectOutput() {
        std::array<char, 256> chunk{};
        DWORD got = 0;
        while (ReadFile(output_, chunk.data(), chunk.size(), &got, nullptr) != FALSE && got > 0) {
            written_.append(chunk.data(), got);
        }
    }

    HANDLE input_ = nullptr;
    HANDLE unread_ = nullptr;
    HANDLE output_ = nullptr;
    PROCESS_INFORMATION process_{};
    std::thread reader_;
    std::string written_;
    bool finished_ = false;
    int status_ = -1;
};

bool pressCtrlC() {
    return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != FALSE;
}

// What a console program's Ctrl-C ends it with when it has no handler of its own.
constexpr int kControlCExit = static_cast<int>(STATUS_CONTROL_C_EXIT);

// Ctrl-C where a program waits: trigroups in its closing wait, which it ends with the text
// written so far; in the computation of 65535 0 7, which the trial-division build makes for
// seconds after it has taken its input, and ends before any answer is written (under wine the
// times of another process do not show its computation, so the test cannot wait for those); and
// at its first read, just after the input has ended (as when Ctrl-C ends the program that writes
// the pipe too), where it must not take the end for the data's and answer first. real6-calc waiting
// for its next line, and just after its input has ended, where it must not end with 0.
struct CtrlCCase {
    const char* name;
    const char* program;
    const char* input;
    bool inputEndsFirst;
    int status;
    const char* output;
};

// The programs wait this long at the end of their input for a Ctrl-C that may have ended it.
constexpr std::chrono::milliseconds kLateCtrlCWait{200};

struct CtrlCOutcome {
    int status = -1;
    std::string output;
    // From the end of the input to the end of the program.
    std::chrono::steady_clock::duration ranOn{};
};

CtrlCOutcome pressCtrlCWhileRunning(const CtrlCCase& c) {
    CtrlCOutcome outcome;
    ProgramOnTheConsole run(c.program, CtrlC::handled);
    run.type(c.input);
    EXPECT_TRUE(run.tookTheInput());
    EXPECT_TRUE(run.running());
    const auto pressed = std::chrono::steady_clock::now();
    if (c.inputEndsFirst) {
        run.closeInput();
    }
    EXPECT_TRUE(pressCtrlC()) << GetLastError();
    outcome.status = run.finish();
    outcome.ranOn = std::chrono::steady_clock::now() - pressed;
    outcome.output = run.output();
    return outcome;
}

class CtrlCWhileRunning : public ::testing::TestWithParam<CtrlCCase> {};

TEST_P(CtrlCWhileRunning, EndsTheRunKeepingWhatWasWritten) {
    const CtrlCCase& c = GetParam();
    // Where the input ends first, a loaded machine can deliver Ctrl-C later than the program
    // waits for it, which then ends as if there had been none, but only after waiting in full.
    // Such a run leaves the case untried: it is tried again, and left out after three. A
    // program that did not wait ends sooner and fails at once.
    constexpr int kTries = 3;
    CtrlCOutcome outcome;
    for (int tried = 1;; ++tried) {
        outcome = pressCtrlCWhileRunning(c);
        const bool wrong = outcome.status != c.status || outcome.output != c.output;
        const bool late = wrong && outcome.ranOn >= kLateCtrlCWait;
        if (!c.inputEndsFirst || !late) {
            break;
        }
        if (tried == kTries) {
            GTEST_SKIP() << "Ctrl-C reached a program later than it waits for it, " << kTries
                         << " times";
        }
    }
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.output, c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, CtrlCWhileRunning,
    ::testing::Values(CtrlCCase{"InTheClosingWait", TRIGROUPS_BINARY, "5 4 7\r\n", false, 255,
                                "31\r\nnumarul 1 grupa 4"},
                      CtrlCCase{"InTheComputation", TRIGROUPS_TRIAL_DIVISION_BINARY,
                                "65535 0 7\r\n", false, 255, ""},
                      CtrlCCase{"JustAfterTheInputEnds", TRIGROUPS_BINARY, "", true, 255, ""},
                      CtrlCCase{"RealSixCalcWaitingForALine", REAL6_CALC_BINARY, "fromInt32 3\n",
                                false, kControlCExit, "820000000040\n"},
                      CtrlCCase{"RealSixCalcJustAfterItsInputEnds", REAL6_CALC_BINARY,
                                "fromInt32 3\n", true, kControlCExit, "820000000040\n"}),
    [](const ::testing::TestParamInfo<CtrlCCase>& param) { return std::string(param.param.name); });

TEST(ConsoleControl, CtrlCIgnoredFromTheStartStaysIgnored) {
    ProgramOnTheConsole run(TRIGROUPS_BINARY, CtrlC::ignoredFromTheStart);
    run.type("5 4 7\r\n");
    ASSERT_TRUE(run.tookTheInput());
    ASSERT_TRUE(pressCtrlC()) << GetLastError();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(run.running());
    run.type("\r\n");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.output(), "31\r\nnumarul 1 grupa 4");
}

}  // namespace
}  // namespace trigroups::runs
