// Runs the real trigroups program as a child process with chosen standard streams (pipes,
// files, devices, a closed or reader-less output), so tests can check its output bytes, exit
// status and peak memory. Every wait is bounded: a child that hangs is killed by a watchdog.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

namespace trigroups::runs {

// The longest a child may live; past it the watchdog kills it and the test fails.
inline constexpr std::chrono::seconds kRunLimit{120};

enum class InputKind {
    pipe,
    file,
    // A Unix stream socket; ending the input resets the connection (the far end closes with
    // bytes unread), so that the program's next read fails with ECONNRESET.
    resettableSocket,
    // A directory, which every read refuses with EISDIR.
    directory,
};

enum class OutputKind {
    pipe,
    file,
    nullDevice,
    fullDevice,
    closed,
    pipeWithoutReader,
    // A pseudo-terminal whose output queue is filled with '.' bytes until it stays full, so
    // that the program's first hand-over blocks until finish() drains it.
    fullTerminal,
};

// The program under test, or the same program counting divisors by plain trial division
// (trigroups_trial_division): its worst computation lasts seconds instead of milliseconds,
// time enough for a test to interrupt it.
enum class ProgramBuild { shipped, trialDivision };

struct RunRequest {
    std::string input;
    InputKind inputKind = InputKind::pipe;
    // Blanks streamed through the pipe ahead of `input` by a writer thread.
    std::uint64_t leadingBlanks = 0;
    // Leaves the input pipe open after `input` until finish(), so the program waits for more.
    bool keepInputOpen = false;
    OutputKind outputKind = OutputKind::pipe;
    // RLIMIT_FSIZE for the child, set between fork and exec.
    std::optional<rlim_t> fileSizeLimit;
    ProgramBuild build = ProgramBuild::shipped;
};

struct RunOutcome {
    std::string output;   // what reached the output pipe or file; empty for the other outputs
    bool exited = false;  // ended through exit, not by a signal
    int exitStatus = -1;
    int termSignal = 0;
    bool timedOut = false;  // the watchdog had to kill it
    long peakRssKb = 0;
};

// Prints the outcome with control bytes escaped, for failure messages.
std::ostream& operator<<(std::ostream& out, const RunOutcome& outcome);
std::string printable(std::string_view bytes);

// Kills the child if it is still running when the limit passes.
class Watchdog {
  public:
    explicit Watchdog(pid_t child);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Call once the child has ended but before it is reaped, so its pid cannot be reused.
    void stop();
    bool fired() const { return fired_; }

  private:
    pid_t child_;
    std::mutex mutex_;
    std::condition_variable stopRequested_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;
};

// Blocks until the child has ended (not reaping it), stops the watchdog, then reaps it.
void awaitExit(pid_t child, Watchdog& watchdog, RunOutcome& outcome);

// Polls the condition until it holds or the run limit passes; a bound, not a timing check.
bool waitUntil(const std::function<bool()>& condition);

// The number of the system call the process is blocked in, from /proc; -1 when it runs, or
// when that cannot be read.
long currentSystemCall(pid_t process);

// What currentSystemCall gives for a process blocked in write(2): SYS_write, or under an
// emulator the number of the build machine's own call that the emulator blocks in, read off a
// thread of this process while it writes to a full pipe.
long blockedWriteCall();

// The scheduler state letter of a process from /proc (R running, S sleeping ...), or '?'.
char schedulerState(pid_t process);

// One run of the program; the child starts in the constructor.
class ProgramRun {
  public:
    explicit ProgramRun(RunRequest request);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return child_; }
    // Bytes in the input pipe or terminal that the program has not read yet.
    int unreadInput() const;
    // Bytes the program has handed to its output pipe or file so far.
    long outputSoFar() const;
    char state() const { return schedulerState(child_); }
    void sendSignal(int signalNumber) const;
    // Closes the input pipe (end of data for the program) after any streamed input, or resets
    // the input socket.
    void endInput();

    // Collects the output and reaps the child; an input kept open stays open until the child
    // has ended.
    RunOutcome finish();

  private:
    void startInputWriter();

    RunRequest request_;
    pid_t child_ = -1;
    int inputWriteEnd_ = -1;  // a pipe's write end, or the socket's far end
    int socketNearEnd_ = -1;  // the program's end of the input socket
    int outputReadEnd_ = -1;
    int outputFile_ = -1;
    std::thread inputWriter_;
    std::optional<Watchdog> watchdog_;
    bool finished_ = false;
};

// One whole run: starts the program on the request and waits for its end.
inline RunOutcome runToEnd(RunRequest request) {
    ProgramRun run(std::move(request));
    return run.finish();
}

// Ensures fds 0 to 2 of the test process are in use, so no pipe or file of a run lands on
// them (CI may start the tests with no standard input).
void occupyStandardHandles();

// The interrupt's disposition a child starts with: the default action, or ignored, as a
// background job of a shell without job control starts.
enum class InterruptAtStart { usual, ignored };

// Resets what the child inherits from the test process: signal dispositions and mask; then
// ignores the interrupt if asked to.
void resetSignalsForChild(InterruptAtStart interrupt = InterruptAtStart::usual);

// The path of the program under test.
const char* programPath(ProgramBuild build = ProgramBuild::shipped);

// Replaces the child with the program; exits 127 if that fails.
[[noreturn]] void execProgram(ProgramBuild build = ProgramBuild::shipped);

}  // namespace trigroups::runs
