// Whole runs of the real program, byte for byte: the table of whole runs (answers across the
// ranges of n, m and p, error messages with their locations) through pipes and files, failing
// outputs, when output reaches a pipe or a terminal, interrupts, and reading a huge input in
// constant memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run/program_run.h"
#include "tests/run/run_expectations.h"
#include "tests/run/terminal_run.h"
#include "tests/run/whole_run_table.h"

namespace trigroups::runs {
namespace {

const std::string kExampleInput = "5 4 7\r\n\r\n";
const std::string kExampleOutput = "31\r\nnumarul 1 grupa 4";

struct StreamSetup {
    const char* name;
    InputKind input;
    OutputKind output;
};

constexpr StreamSetup kEverySetup[] = {
    {"pipe to pipe", InputKind::pipe, OutputKind::pipe},
    {"file to file", InputKind::file, OutputKind::file},
    {"pipe to file", InputKind::pipe, OutputKind::file},
    {"file to pipe", InputKind::file, OutputKind::pipe},
};

template <typename Row>
std::string rowName(const testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

class WholeRuns : public testing::TestWithParam<TableRun> {};

// Every byte, the run-time error's location included, and the status.
TEST_P(WholeRuns, GiveTheirBytesAndStatus) {
    const TableRun& row = GetParam();
    for (const StreamSetup& setup : kEverySetup) {
        SCOPED_TRACE(setup.name);
        RunRequest request;
        request.input = row.input;
        request.inputKind = setup.input;
        request.outputKind = setup.output;
        const RunOutcome outcome = runToEnd(request);
        ASSERT_TRUE(outcome.exited) << outcome;
        EXPECT_EQ(outcome.exitStatus, row.status) << outcome;
        EXPECT_EQ(printable(outcome.output), printable(row.output));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WholeRuns,
                         testing::ValuesIn(readWholeRunTable(TRIGROUPS_WHOLE_RUN_TABLE)),
                         rowName<TableRun>);

RunOutcome runWithInput(const std::string& input, InputKind kind = InputKind::pipe) {
    RunRequest request;
    request.input = input;
    request.inputKind = kind;
    return runToEnd(request);
}

TEST(RunErrorLocation, SameFailureGivesTheSameMessageOnEveryRun) {
    const RunOutcome first = runWithInput("5 x 7\r\n");
    const RunOutcome again = runWithInput("5 x 7\r\n", InputKind::file);
    ASSERT_TRUE(endedWith(first, "", 106));
    EXPECT_EQ(first.output, again.output);
}

// Waits until the program has read all its input so far and is in the given scheduler state:
// 'S' once it blocks in the closing wait, 'R' while it computes.
void awaitProgramAfterInput(const ProgramRun& run, char state) {
    ASSERT_TRUE(waitUntil([&] { return run.unreadInput() == 0 && run.state() == state; }))
        << "state " << run.state() << ", unread input " << run.unreadInput();
}

// Reads refused by the OS: EISDIR from the first read fails the input statement; a connection
// reset after the first line fails the closing wait.
RunOutcome runWithResetAfter(const std::string& firstLine) {
    RunRequest request;
    request.input = firstLine;
    request.inputKind = InputKind::resettableSocket;
    request.outputKind = OutputKind::file;  // the message continues the file's last line
    ProgramRun run(request);
    awaitProgramAfterInput(run, 'S');
    run.endInput();
    return run.finish();
}

// The locations are the documented ones, from the table of error locations: the input
// statement's checkIo 2421:0015 and the closing wait's 2421:0022.
TEST(RunErrorLocation, EachStatementFailsAtItsOwnPlace) {
    const RunOutcome malformed = runWithInput("x 4 7\r\n");
    const RunOutcome inputRefused = runWithInput("", InputKind::directory);
    const RunOutcome closingWaitRefused = runWithResetAfter("5 4 7\r\n");
    ASSERT_TRUE(endedWith(malformed, "", 106));
    ASSERT_TRUE(endedWith(inputRefused, "", EISDIR));  // written 021
    ASSERT_TRUE(endedWith(closingWaitRefused, kExampleOutput, ECONNRESET));

    EXPECT_EQ(malformed.output, "Runtime error 106 at 2421:0015.\r\n");
    EXPECT_EQ(errorLocation(inputRefused), "2421:0015");
    EXPECT_EQ(errorLocation(closingWaitRefused), "2421:0022");
}

struct OutputFault {
    const char* name;
    OutputKind output;
    std::optional<rlim_t> fileSizeLimit;
    int status;
    std::string fileContents;  // for a file output
};

void PrintTo(const OutputFault& fault, std::ostream* out) {
    *out << fault.name;
}

class OutputFaults : public testing::TestWithParam<OutputFault> {};

// Where the output fails, the text is lost and the message with it: the status alone tells. A
// run killed by SIGPIPE or SIGXFSZ would not count as exited.
TEST_P(OutputFaults, EndWithTheFailureCode) {
    const OutputFault& fault = GetParam();
    RunRequest request;
    request.input = kExampleInput;
    request.outputKind = fault.output;
    request.fileSizeLimit = fault.fileSizeLimit;
    const RunOutcome outcome = runToEnd(request);
    ASSERT_TRUE(outcome.exited) << outcome;
    EXPECT_EQ(outcome.exitStatus, fault.status) << outcome;
    EXPECT_EQ(outcome.output, fault.fileContents) << outcome;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputFaults,
    testing::Values(
        OutputFault{"NullDevice", OutputKind::nullDevice, std::nullopt, 0, ""},
        OutputFault{"FullDevice", OutputKind::fullDevice, std::nullopt, ENOSPC, ""},
        OutputFault{"Closed", OutputKind::closed, std::nullopt, EBADF, ""},
        OutputFault{"ReaderGone", OutputKind::pipeWithoutReader, std::nullopt, EPIPE, ""},
        OutputFault{"FileLimitFitsTheText", OutputKind::file, 21, 0, kExampleOutput},
        OutputFault{"FileLimitShortWrite", OutputKind::file, 10, 101, "31\r\nnumaru"},
        OutputFault{"FileLimitOneShort", OutputKind::file, 20, 101, kExampleOutput.substr(0, 20)},
        OutputFault{"FileLimitZero", OutputKind::file, 0, EFBIG, ""}),
    rowName<OutputFault>);

// A run-time error whose message cannot be written: the status is still the error number, the
// process is never killed by SIGPIPE or SIGXFSZ, and a file keeps the bytes the limit allowed.
struct ErrorUnderFault {
    const char* name;
    std::string input;
    InputKind inputKind;
    OutputKind output;
    std::optional<rlim_t> fileSizeLimit;
    int status;
    std::string fileContents;
};

void PrintTo(const ErrorUnderFault& row, std::ostream* out) {
    *out << row.name;
}

class ErrorsUnderOutputFaults : public testing::TestWithParam<ErrorUnderFault> {};

TEST_P(ErrorsUnderOutputFaults, EndWithTheErrorNumber) {
    const ErrorUnderFault& row = GetParam();
    RunRequest request;
    request.input = row.input;
    request.inputKind = row.inputKind;
    request.outputKind = row.output;
    request.fileSizeLimit = row.fileSizeLimit;
    const RunOutcome outcome = runToEnd(request);
    ASSERT_TRUE(outcome.exited) << outcome;
    EXPECT_EQ(outcome.exitStatus, row.status) << outcome;
    EXPECT_EQ(outcome.output, row.fileContents) << outcome;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorsUnderOutputFaults,
    testing::Values(ErrorUnderFault{"MalformedReaderGone", "5 x 7\r\n", InputKind::pipe,
                                    OutputKind::pipeWithoutReader, std::nullopt, 106, ""},
                    ErrorUnderFault{"MalformedFileLimitZero", "5 x 7\r\n", InputKind::pipe,
                                    OutputKind::file, 0, 106, ""},
                    ErrorUnderFault{"MalformedFileLimitCutsTheMessage", "5 x 7\r\n",
                                    InputKind::pipe, OutputKind::file, 10, 106, "Runtime er"},
                    ErrorUnderFault{"InputRefusedReaderGone", "", InputKind::directory,
                                    OutputKind::pipeWithoutReader, std::nullopt, EISDIR, ""},
                    ErrorUnderFault{"InputRefusedFileLimitZero", "", InputKind::directory,
                                    OutputKind::file, 0, EISDIR, ""}),
    rowName<ErrorUnderFault>);

// Nothing is handed over before the writer's close at the end, even while the program waits.
class OutputToPipeOrFile : public testing::TestWithParam<OutputKind> {};

TEST_P(OutputToPipeOrFile, ArrivesOnlyAtTheEnd) {
    RunRequest request;
    request.input = "5 4 7\r\n";
    request.keepInputOpen = true;
    request.outputKind = GetParam();
    ProgramRun run(request);
    awaitProgramAfterInput(run, 'S');
    EXPECT_EQ(run.outputSoFar(), 0);
    run.endInput();
    EXPECT_TRUE(endedWith(run.finish(), kExampleOutput, 0));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputToPipeOrFile,
                         testing::Values(OutputKind::pipe, OutputKind::file));

TEST(Interrupt, WhileWaitingWritesTheBufferedTextAndNoMessage) {
    RunRequest request;
    request.input = "5 4 7\r\n";
    request.keepInputOpen = true;
    ProgramRun run(request);
    awaitProgramAfterInput(run, 'S');
    run.sendSignal(SIGINT);
    EXPECT_TRUE(endedWith(run.finish(), kExampleOutput, 255));
}

// Runs the input from a file to a terminal whose queue the run filled with dots before the
// program started, and interrupts the program once its first write blocks there. The outcome's
// output is the program's own bytes, after the dots.
RunOutcome interruptTheFirstBlockedWrite(const std::string& input) {
    RunRequest request;
    request.input = input;
    request.inputKind = InputKind::file;
    request.outputKind = OutputKind::fullTerminal;
    ProgramRun run(request);
    const long write = blockedWriteCall();
    waitUntil([&] { return currentSystemCall(run.pid()) == write || run.state() == 'Z'; });
    EXPECT_EQ(currentSystemCall(run.pid()), write) << "the first write did not block";
    run.sendSignal(SIGINT);
    RunOutcome outcome = run.finish();
    EXPECT_EQ(outcome.output.substr(0, 1), ".") << "the terminal's queue was not full";
    const std::size_t textStart = outcome.output.find_first_not_of('.');
    outcome.output = textStart == std::string::npos ? "" : outcome.output.substr(textStart);
    return outcome;
}

// The first answer's hand-over blocks on a terminal that takes nothing; Ctrl-C then ends the
// run as halt(255), whose close hands the answer over once the terminal drains.
TEST(Interrupt, WhileAHandOverBlocksKeepsItsTextForTheTerminal) {
    EXPECT_TRUE(endedWith(interruptTheFirstBlockedWrite(kExampleInput), "31\r\n", 255));
}

// The input statement fails, and the message's write blocks on a terminal that takes nothing.
// The termination sequence holds interrupts back, so Ctrl-C now neither kills the program
// (the interrupt's own disposition is back by then) nor loses the message: once the terminal
// drains, the message arrives and the status is the error's.
TEST(Interrupt, WhileTheMessageWriteBlocksIsHeldBack) {
    const RunOutcome outcome = interruptTheFirstBlockedWrite("5 x 7\r\n");
    ASSERT_TRUE(endedWith(outcome, "", 106));
    EXPECT_EQ(errorLocation(outcome), "2421:0015");
}

// Clock ticks of CPU time the process has used (user and system), from /proc; 0 if unknown.
std::uint64_t cpuTicks(pid_t process) {
    std::ifstream statFile("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(statFile, line);
    const std::size_t commandEnd = line.rfind(')');
    if (commandEnd == std::string::npos) {
        return 0;
    }
    // After the command come the state (field 3) and, as fields 14 and 15, the times.
    std::istringstream fields(line.substr(commandEnd + 1U));
    std::string skipped;
    for (int field = 3; field < 14; ++field) {
        fields >> skipped;
    }
    std::uint64_t user = 0;
    std::uint64_t system = 0;
    fields >> user >> system;
    return user + system;
}

// A tenth of a second of CPU time: past the start-up of any build, sanitizers included.
constexpr std::uint64_t kComputingTicks = 10;

// 65535 0 p takes the trial-division build seconds; once it has read its input and computed
// for a tenth of a second, the request ends it before any answer is written.
TEST(Interrupt, DuringTheComputationEndsItPromptly) {
    RunRequest request;
    request.input = "65535 0 7\r\n";
    request.keepInputOpen = true;
    request.build = ProgramBuild::trialDivision;
    ProgramRun run(request);
    awaitProgramAfterInput(run, 'R');
    ASSERT_TRUE(waitUntil([&] { return cpuTicks(run.pid()) >= kComputingTicks; }));
    run.sendSignal(SIGINT);
    EXPECT_TRUE(endedWith(run.finish(), "", 255));
}

// The trial-division build is the program but for how it counts: the same bytes and status.
TEST(TrialDivisionBuild, WritesWhatTheProgramWrites) {
    for (const char* input :
         {"5 4 7\r\n\r\n", "60 9 100\r\n\r\n", "3000 24 5050\r\n\r\n", "2000 100 1\r\n\r\n"}) {
        RunRequest request;
        request.input = input;
        const RunOutcome shipped = runToEnd(request);
        request.build = ProgramBuild::trialDivision;
        const RunOutcome trial = runToEnd(request);
        ASSERT_TRUE(shipped.exited) << shipped;
        EXPECT_EQ(trial.exitStatus, shipped.exitStatus) << printable(input);
        EXPECT_EQ(printable(trial.output), printable(shipped.output)) << printable(input);
    }
}

// The longest group search, p = 2147483647 (the wrapped sum meets it after 3461111898 passes),
// is a closed form and over at once: the program waits for its closing line with both answers
// buffered, and a request there ends the run with both handed over.
TEST(Interrupt, AfterTheLongestGroupSearchKeepsBothAnswers) {
    RunRequest request;
    request.input = "0 0 2147483647\r\n";
    request.keepInputOpen = true;
    ProgramRun run(request);
    awaitProgramAfterInput(run, 'S');
    run.sendSignal(SIGINT);
    EXPECT_TRUE(endedWith(run.finish(), "0\r\nnumarul -833855398 grupa -833855398", 255));
}

// The bound on the input size keeps the sanitizer build quick; TRIGROUPS_RUN_BLANKS_MB
// overrides it.
std::uint64_t largeInputBlanks() {
    const char* megabytes = std::getenv("TRIGROUPS_RUN_BLANKS_MB");
    const std::uint64_t count =
        megabytes != nullptr ? std::strtoull(megabytes, nullptr, 10) : std::uint64_t{256};
    return count << 20;
}

TEST(LargeInput, IsReadInConstantMemory) {
    RunRequest tiny;
    tiny.input = kExampleInput;
    const RunOutcome tinyRun = runToEnd(tiny);
    RunRequest large = tiny;
    large.leadingBlanks = largeInputBlanks();
    const RunOutcome largeRun = runToEnd(large);
    ASSERT_TRUE(endedWith(tinyRun, kExampleOutput, 0));
    ASSERT_TRUE(endedWith(largeRun, kExampleOutput, 0));
    constexpr long kSlackKb = 4096;
    RecordProperty("tinyInputPeakRssKb", std::to_string(tinyRun.peakRssKb));
    RecordProperty("largeInputPeakRssKb", std::to_string(largeRun.peakRssKb));
    EXPECT_LE(largeRun.peakRssKb, tinyRun.peakRssKb + kSlackKb)
        << "tiny " << tinyRun << ", large " << largeRun;
}

// strace under qemu-user would trace the emulator, which opens files of its own.
#if TRIGROUPS_TESTS_RUN_NATIVELY
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Every path that a run asks the kernel to open, traced by strace; nullopt when strace is not
// there or may not trace.
std::optional<std::vector<std::string>> pathsOpenedByARun(const std::string& data) {
    const char* dir = std::getenv("TMPDIR");
    std::string trace =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/trigroups-trace-XXXXXX";
    const int traceFile = ::mkstemp(trace.data());
    if (traceFile < 0) {
        return std::nullopt;
    }
    ::close(traceFile);
    std::array<int, 2> input{};
    if (::pipe2(input.data(), O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    const pid_t tracer = ::fork();
    if (tracer == 0) {
        const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(input[0], 0);
        ::dup2(nothing, 1);
        ::dup2(nothing, 2);
        ::close(input[1]);
        resetSignalsForChild();
        ::execlp("strace", "strace", "-qq", "-e", "trace=open,openat", "-o", trace.c_str(),
                 programPath(), nullptr);
        ::_exit(127);
    }
    ::close(input[0]);
    if (::write(input[1], data.data(), data.size()) != static_cast<ssize_t>(data.size())) {
        ADD_FAILURE() << "the traced run's input was not written whole";
    }
    ::close(input[1]);
    int status = -1;
    ::waitpid(tracer, &status, 0);
    std::ifstream lines(trace);
    std::vector<std::string> paths;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find('"');
        const std::size_t end = line.find('"', start + 1);
        if (start != std::string::npos && end != std::string::npos) {
            paths.push_back(line.substr(start + 1, end - start - 1));
        }
    }
    ::unlink(trace.c_str());
    if (status != 0 || paths.empty()) {
        return std::nullopt;  // no strace, or no tracing allowed: the run was not seen
    }
    return paths;
}

// The loader opens its cache and the shared libraries; the program itself opens nothing.
TEST(NoFiles, ARunOpensOnlyWhatTheLoaderLoads) {
    if (kSanitized) {
        GTEST_SKIP() << "the sanitizer runtime reads files of its own";
    }
    const std::optional<std::vector<std::string>> paths = pathsOpenedByARun(kExampleInput);
    if (!paths.has_value()) {
        GTEST_SKIP() << "strace cannot trace here";
    }
    for (const std::string& path : *paths) {
        EXPECT_TRUE(path == "/etc/ld.so.cache" || path.find(".so") != std::string::npos) << path;
    }
}
#endif

TEST(Terminal, EachStatementArrivesAtItsEndAndEnterEndsTheWait) {
    TerminalRun run;
    run.type("5 4 7\r");
    EXPECT_EQ(run.readAtLeast(kExampleOutput.size()), kExampleOutput);
    EXPECT_TRUE(run.running());  // still in the closing wait
    run.type("\r");
    const RunOutcome outcome = run.finish();
    EXPECT_TRUE(endedWith(outcome, kExampleOutput, 0));
    EXPECT_TRUE(sameSettings(run.currentSettings(), run.settingsBefore()));
}

TEST(Terminal, CtrlCInTheClosingWaitKeepsTheTextWithoutMessage) {
    TerminalRun run;
    run.type("5\r4\r7\r");
    EXPECT_EQ(run.readAtLeast(kExampleOutput.size()), kExampleOutput);
    run.type("\x03");
    const RunOutcome outcome = run.finish();
    EXPECT_TRUE(endedWith(outcome, kExampleOutput, 255));
    EXPECT_TRUE(sameSettings(run.currentSettings(), run.settingsBefore()));
}

// Started with Ctrl-C ignored (a background job of a shell without job control), the run
// keeps ignoring it: an interrupt in the closing wait changes nothing, and Enter ends the run.
TEST(Terminal, InterruptIgnoredAtStartChangesNothingInTheClosingWait) {
    TerminalRun run(std::nullopt, ProgramBuild::shipped, InterruptAtStart::ignored);
    run.type("5 4 7\r");
    EXPECT_EQ(run.readAtLeast(kExampleOutput.size()), kExampleOutput);
    ASSERT_TRUE(waitUntil([&] { return run.state() == 'S'; }));
    ::kill(run.pid(), SIGINT);
    run.type("\r");
    EXPECT_TRUE(endedWith(run.finish(), kExampleOutput, 0));
}

TEST(Terminal, CtrlCDuringTheComputationEndsItWithNothingWritten) {
    TerminalRun run(std::nullopt, ProgramBuild::trialDivision);
    // Typed only once the program waits for it: Ctrl-C flushes the line if the program has not
    // read it, and before the program owns the terminal it would interrupt nobody.
    ASSERT_TRUE(waitUntil([&] { return run.state() == 'S'; }));
    run.type("65535 0 7\r");
    // The terminal passes typed bytes on to its input queue later, so an empty queue does not
    // yet mean the line was read; a tenth of a second of CPU time is past start-up, and the
    // computation takes seconds more.
    ASSERT_TRUE(waitUntil([&] {
        return run.unreadInput() == 0 && run.state() == 'R' &&
               cpuTicks(run.pid()) >= kComputingTicks;
    }));
    run.type("\x03");
    const RunOutcome outcome = run.finish();
    EXPECT_TRUE(endedWith(outcome, "", 255));
    EXPECT_TRUE(sameSettings(run.currentSettings(), run.settingsBefore()));
}

// On a terminal each answer is handed over on its own: the first answer's line, four bytes, and
// the second answer, 17. A refused hand-over stops the run at the checkIo of its statement,
// with that call's pair of the table of error locations. The refusal is a seccomp filter, which
// qemu-user does not install.
#if TRIGROUPS_TESTS_RUN_NATIVELY
struct RefusedAnswer {
    const char* name;
    std::uint32_t size;
    const char* written;
    const char* location;
};

class TerminalRefusal : public testing::TestWithParam<RefusedAnswer> {};

TEST_P(TerminalRefusal, StopsAtTheCheckOfItsStatement) {
    const RefusedAnswer& c = GetParam();
    TerminalRun run(RefusedWrite{c.size, EIO});
    run.type("5 4 7\r\r");
    const RunOutcome outcome = run.finish();
    ASSERT_TRUE(endedWith(outcome, c.written, EIO));
    EXPECT_EQ(errorLocation(outcome), c.location);
}

INSTANTIATE_TEST_SUITE_P(Answers, TerminalRefusal,
                         testing::Values(RefusedAnswer{"First", 4, "", "C596:0060"},
                                         RefusedAnswer{"Second", 17, "31\r\n", "2421:001F"}),
                         rowName<RefusedAnswer>);
#endif

TEST(Terminal, MalformedInputGivesTheMessage) {
    TerminalRun run;
    run.type("5 x 7\r");
    const RunOutcome outcome = run.finish();
    EXPECT_TRUE(endedWith(outcome, "", 106));
    EXPECT_TRUE(sameSettings(run.currentSettings(), run.settingsBefore()));
}

}  // namespace
}  // namespace trigroups::runs
