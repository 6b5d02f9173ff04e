/*
 * Starts the program under test as a forked child with chosen standard streams, then collects its
 * output, exit status and peak memory under a time limit. The constructor opens both sides of each
 * stream, writes small inputs before the fork, and hands larger or blank-padded ones to a writer
 * thread after it. The finish step drains a pipe or terminal first, awaits the exit, then joins
 * the writer and closes what the parent still holds. Descriptors opened for a run are
 * close-on-exec, so the program receives just the copies placed on 0 and 1, plus the inherited 2.
 */
#include "tests/run/program_run.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace trigroups::runs {
namespace {

// Trouble in the harness itself aborts the whole test process after printing errno's text, so
// callers carry no error path.
[[noreturn]] void failHarness(const char* what) {
    std::perror(what);
    std::abort();
}

// Loops because a write may take only part of the bytes. A vanished reader shows up here as an
// error return only because occupyStandardHandles ignores SIGPIPE.
void writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;  // the program has gone; what it did not read does not matter
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// Any error but EINTR counts as the end of data. A terminal's master side needs this: once the
// last slave handle closes, Linux reports EIO there instead of a zero-length read.
std::string readToEnd(int fd) {
    std::string bytes;
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return bytes;
        }
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

std::string readWholeFile(int fd) {
    // The child's descriptor is a duplicate sharing this file offset, which stands after the
    // program's last byte, so reading without the rewind would return nothing.
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        failHarness("lseek");
    }
    return readToEnd(fd);
}

// An unnamed temporary file: it disappears when its last descriptor closes.
int anonymousFile() {
    const char* dir = std::getenv("TMPDIR");
    // mkostemp replaces the X's in place, so the path must be a writable string, and the unlink
    // below then uses the real name. An empty TMPDIR counts as unset.
    std::string path =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/trigroups-run-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        failHarness("mkostemp");
    }
    ::unlink(path.c_str());
    return fd;
}

int openDevice(const char* path) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        failHarness(path);
    }
    return fd;
}

struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;
};

Pipe makePipe() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        failHarness("pipe2");
    }
    return Pipe{ends[0], ends[1]};
}

// Resetting the variable to -1 makes a repeated call do nothing, which lets a test call endInput()
// before finish() calls it again.
void closeIfOpen(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Writes '.' through a second, non-blocking handle on the terminal until a write after a
// pause still finds no room: the terminal moves bytes between its queues in the background.
void fillTerminalQueue(const char* slavePath) {
    // Opening the path again gives a separate file description, so O_NONBLOCK does not reach the
    // handle the child will inherit; a duplicate would share the flag and the program's write
    // would fail instead of blocking.
    const int filler = ::open(slavePath, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (filler < 0) {
        failHarness(slavePath);
    }
    const std::string dots(4096, '.');
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    int quietRounds = 0;
    // Three rounds in a row must find no room, with 20 ms after each. If round three still places
    // a byte, the count returns to 0 and three more quiet rounds are needed.
    while (quietRounds < 3) {
        if (std::chrono::steady_clock::now() > deadline) {
            failHarness("the terminal's queue never stayed full");
        }
        bool tookAny = false;
        while (::write(filler, dots.data(), dots.size()) > 0) {
            tookAny = true;
        }
        quietRounds = tookAny ? 0 : quietRounds + 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(filler);
}

// Input small enough to sit in the pipe buffer is written before the child starts.
constexpr std::size_t kDirectInputLimit = 4096;

// Before the fork nobody reads the input, so a write larger than the buffer would block forever.
// With no blanks, 4096 bytes go directly and 4097 need the thread; a single leading blank needs it
// too. The constructor asks twice and relies on the same answer, so the request must not change in
// between.
bool needsWriterThread(const RunRequest& request) {
    return (request.inputKind == InputKind::pipe ||
            request.inputKind == InputKind::resettableSocket) &&
           (request.leadingBlanks > 0 || request.input.size() > kDirectInputLimit);
}

}  // namespace

std::string printable(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        // Without the cast a byte above 127 could be negative and would print sign-extended: 0xE9
        // should give \xE9, not \xFFFFFFE9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\n') {
            // The backslash is escaped below as \x5C, so an escape in the result can't be confused
            // with the same characters in the program's output.
            text += "\\n";
        } else if (byte < 32 || byte >= 127 || byte == '\\') {
            std::array<char, 8> escaped{};
            static_cast<void>(std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte));
            text += escaped.data();
        } else {
            text += c;
        }
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const RunOutcome& outcome) {
    out << "{output \"" << printable(outcome.output) << "\", ";
    if (outcome.timedOut) {
        out << "killed by the watchdog, ";
    }
    if (outcome.exited) {
        out << "status " << outcome.exitStatus;
    } else {
        out << "signal " << outcome.termSignal;
    }
    return out << ", peak RSS " << outcome.peakRssKb << " KB}";
}

Watchdog::Watchdog(pid_t child) : child_(child) {
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        // The predicate form ignores spurious wake-ups and rechecks stopped_ at the deadline, so a
        // stop that arrives just in time prevents the kill. The mutex stays held through the kill.
        if (!stopRequested_.wait_for(lock, kRunLimit, [this] { return stopped_; })) {
            fired_ = true;
            ::kill(child_, SIGKILL);
        }
    });
}

Watchdog::~Watchdog() {
    stop();
}

// May be called repeatedly, as the destructor does after awaitExit: the thread is joined only
// while joinable. After the join fired_ can no longer change, so fired() reads it without the
// lock.
void Watchdog::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopRequested_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void awaitExit(pid_t child, Watchdog& watchdog, RunOutcome& outcome) {
    siginfo_t info{};
    // WNOWAIT leaves the ended child as a zombie, which keeps its pid reserved while the watchdog
    // may still send a kill.
    while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) {
            failHarness("waitid");
        }
    }
    watchdog.stop();
    outcome.timedOut = watchdog.fired();
    int status = 0;
    rusage usage{};
    // wait4 both reaps the child and returns its resource usage, the source of the peak memory
    // figure.
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            failHarness("wait4");
        }
    }
    // An exit with status 3 gives true, 3 and 0; a kill by the watchdog gives false, -1 and 9
    // (SIGKILL).
    outcome.exited = WIFEXITED(status);
    outcome.exitStatus = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.peakRssKb = usage.ru_maxrss;
}

bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    // The condition is tested before the clock, so it is evaluated at least once and a condition
    // that already holds returns without sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

long currentSystemCall(pid_t process) {
    std::ifstream syscall("/proc/" + std::to_string(process) + "/syscall");
    long number = -1;
    // A running process shows the word "running" here, which fails to parse. The failed extraction
    // stores 0, a real call number on some machines, so -1 is returned explicitly.
    return syscall >> number ? number : -1;
}

long blockedWriteCall() {
    // The measurement runs once, on the first call; later calls return the stored number.
    static const long number = [] {
        const Pipe full = makePipe();
        ::fcntl(full.writeEnd, F_SETFL, O_NONBLOCK);
        const std::string dots(4096, '.');
        // Non-blocking writes fill the pipe until one is refused. The flag is then cleared so that
        // the thread's one-byte write blocks.
        while (::write(full.writeEnd, dots.data(), dots.size()) > 0) {
        }
        ::fcntl(full.writeEnd, F_SETFL, 0);
        std::atomic<pid_t> writer{0};
        // The thread publishes its own id because /proc lists the call per thread; 0 means it has
        // not started yet.
        std::thread blocked([&] {
            writer = static_cast<pid_t>(::syscall(SYS_gettid));
            if (::write(full.writeEnd, dots.data(), 1) != 1) {
                failHarness("write to a full pipe");
            }
        });
        long seen = -1;
        const bool blockedSeen = waitUntil([&] {
            const pid_t thread = writer;
            if (thread == 0) {
                return false;
            }
            std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
            return static_cast<bool>(call >> seen);  // "running" until it blocks
        });
        std::array<char, 4096> drained{};
        // Draining comes before the join: it makes room for the pending byte, and without it the
        // blocked thread would never end.
        if (::read(full.readEnd, drained.data(), drained.size()) <= 0 || !blockedSeen) {
            failHarness("a write blocked on a full pipe, seen in /proc");
        }
        blocked.join();
        ::close(full.readEnd);
        ::close(full.writeEnd);
        return seen;
    }();
    return number;
}

char schedulerState(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::stringstream text;
    text << stat.rdbuf();
    const std::string line = text.str();
    // The command name in parentheses may hold blanks; the state follows its closing one.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) {
        return '?';
    }
    return line[nameEnd + 2];
}

void occupyStandardHandles() {
    // open returns the lowest free descriptor, so going upwards fills each gap with exactly its
    // own number; another result means the assumption broke.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int placeholder = ::open("/dev/null", O_RDWR);
            if (placeholder != fd) {
                failHarness("open /dev/null");
            }
        }
    }
    // The stdin writer must see a refused write, not die, when the program ends early.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
}

void resetSignalsForChild(InterruptAtStart interrupt) {
    // Ignored signals stay ignored across exec, so the SIGPIPE setting of the test process would
    // otherwise reach the program and change how it meets a closed output.
    for (const int signalNumber : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        static_cast<void>(::signal(signalNumber, SIG_DFL));
    }
    // This must follow the loop, which has just set SIGINT to its default action.
    if (interrupt == InterruptAtStart::ignored) {
        static_cast<void>(::signal(SIGINT, SIG_IGN));
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

const char* programPath(ProgramBuild build) {
    return build == ProgramBuild::trialDivision ? TRIGROUPS_TRIAL_DIVISION_BINARY
                                                : TRIGROUPS_BINARY;
}

// In a cross build the program is started by the build's emulator, which the kernel runs
// itself: TRIGROUPS_PROGRAM_LAUNCHER is the emulator's path and arguments, each followed by a
// comma, or nothing for a native build.
void execProgram(ProgramBuild build) {
    // A native build gives {program, nullptr}; a launcher of "emu", "-x", gives {"emu", "-x",
    // program, nullptr}. execv returns only on failure, and _exit then skips the exit handlers and
    // buffered output copied from the test process.
    const char* const command[] = {TRIGROUPS_PROGRAM_LAUNCHER programPath(build), nullptr};
    ::execv(command[0], const_cast<char* const*>(command));
    ::_exit(127);
}

ProgramRun::ProgramRun(RunRequest request) : request_(std::move(request)) {
    // With 0 to 2 taken, the descriptors opened below are 3 or higher. That matters for dup2 in
    // the child: on equal numbers it does nothing and leaves close-on-exec set, and filling 0
    // could overwrite the output descriptor.
    occupyStandardHandles();

    int childInput = -1;
    if (request_.inputKind == InputKind::directory) {
        childInput = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else if (request_.inputKind == InputKind::file) {
        childInput = anonymousFile();
        // The child inherits this descriptor with its offset, so the file is rewound after
        // writing; otherwise the program would see an empty input.
        writeAll(childInput, request_.input.data(), request_.input.size());
        ::lseek(childInput, 0, SEEK_SET);
    } else {
        if (request_.inputKind == InputKind::resettableSocket) {
            std::array<int, 2> ends{};
            if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
                failHarness("socketpair");
            }
            socketNearEnd_ = ends[0];
            inputWriteEnd_ = ends[1];
            // The parent keeps the original near end so that unreadInput() can query the receiving
            // side, while the duplicate goes to the child.
            childInput = ::fcntl(socketNearEnd_, F_DUPFD_CLOEXEC, 3);
            // Bytes the far end never reads: closing it then resets the connection.
            writeAll(socketNearEnd_, "unread", 6);
        } else {
            const Pipe input = makePipe();
            childInput = input.readEnd;
            inputWriteEnd_ = input.writeEnd;
        }
        if (!needsWriterThread(request_)) {
            writeAll(inputWriteEnd_, request_.input.data(), request_.input.size());
            // Closing now gives the program end of data right after the input. A socket stays open
            // because closing its far end is the reset, which endInput() triggers.
            if (!request_.keepInputOpen && request_.inputKind != InputKind::resettableSocket) {
                closeIfOpen(inputWriteEnd_);
            }
        }
    }

    // Stays -1 for a closed output, which tells the child to close descriptor 1.
    int childOutput = -1;
    switch (request_.outputKind) {
        case OutputKind::pipe: {
            const Pipe output = makePipe();
            outputReadEnd_ = output.readEnd;
            childOutput = output.writeEnd;
            break;
        }
        case OutputKind::file:
            outputFile_ = anonymousFile();
            childOutput = ::fcntl(outputFile_, F_DUPFD_CLOEXEC, 3);
            break;
        case OutputKind::nullDevice:
            childOutput = openDevice("/dev/null");
            break;
        case OutputKind::fullDevice:
            childOutput = openDevice("/dev/full");
            break;
        case OutputKind::closed:
            break;
        case OutputKind::fullTerminal: {
            int slave = -1;
            if (::openpty(&outputReadEnd_, &slave, nullptr, nullptr, nullptr) != 0) {
                failHarness("openpty");
            }
            ::fcntl(outputReadEnd_, F_SETFD, FD_CLOEXEC);
            ::fcntl(slave, F_SETFD, FD_CLOEXEC);
            termios settings{};
            ::tcgetattr(slave, &settings);
            // With OPOST on, the terminal would turn each "\n" into "\r\n".
            settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the program's bytes as they are
            ::tcsetattr(slave, TCSANOW, &settings);
            // Filled before the fork, so the program's first write already finds no room.
            fillTerminalQueue(::ttyname(slave));
            childOutput = slave;
            break;
        }
        case OutputKind::pipeWithoutReader: {
            Pipe output = makePipe();
            closeIfOpen(output.readEnd);  // before the child exists, so every write is refused
            childOutput = output.writeEnd;
            break;
        }
    }

    const std::optional<rlim_t> limit = request_.fileSizeLimit;
    child_ = ::fork();
    if (child_ < 0) {
        failHarness("fork");
    }
    if (child_ == 0) {
        // Only async-signal-safe calls from here to exec.
        ::dup2(childInput, 0);
        if (childOutput >= 0) {
            ::dup2(childOutput, 1);
        } else {
            ::close(1);
        }
        if (limit.has_value()) {
            // Soft and hard limit are set alike, so the program can't simply raise the soft one
            // again.
            const rlimit fileSize{*limit, *limit};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        }
        resetSignalsForChild();
        execProgram(request_.build);
    }
    watchdog_.emplace(child_);
    // The parent must drop its copies. A kept output end would stop readToEnd from ever seeing the
    // end, and a kept pipe read end would leave the writer blocked after the program has gone.
    closeIfOpen(childInput);
    closeIfOpen(childOutput);
    if (needsWriterThread(request_)) {
        startInputWriter();
    }
}

// The kill keeps finish() from waiting on a program that would run on; finish() is still needed to
// reap it and join the writer, as destroying a joinable thread terminates the process.
ProgramRun::~ProgramRun() {
    if (!finished_) {
        ::kill(child_, SIGKILL);
        finish();
    }
}

void ProgramRun::startInputWriter() {
    inputWriter_ = std::thread([this] {
        static const std::string blanks(std::size_t{1} << 16, ' ');
        std::uint64_t remaining = request_.leadingBlanks;
        while (remaining > 0) {
            // Sends at most 65536 blanks at a time: 100000 become 65536 and then 34464. If the
            // program ends early the remaining writes fail at once and the loop runs out.
            const std::size_t count =
                remaining < blanks.size() ? static_cast<std::size_t>(remaining) : blanks.size();
            writeAll(inputWriteEnd_, blanks.data(), count);
            remaining -= count;
        }
        writeAll(inputWriteEnd_, request_.input.data(), request_.input.size());
        closeIfOpen(inputWriteEnd_);
    });
}

void ProgramRun::endInput() {
    // The writer closes inputWriteEnd_ itself, so the join must come before this thread touches
    // it. The join lasts until the program has read the streamed input or ended.
    if (inputWriter_.joinable()) {
        inputWriter_.join();
    }
    closeIfOpen(inputWriteEnd_);
}

int ProgramRun::unreadInput() const {
    // Remains -1 when the query fails, as for file and directory inputs or once a pipe's input end
    // is closed.
    int count = -1;
    ::ioctl(socketNearEnd_ >= 0 ? socketNearEnd_ : inputWriteEnd_, FIONREAD, &count);
    return count;
}

long ProgramRun::outputSoFar() const {
    // A file reports its size, a pipe the bytes waiting in it; outputs with neither give -1.
    if (outputFile_ >= 0) {
        struct stat file {};
        return ::fstat(outputFile_, &file) == 0 ? static_cast<long>(file.st_size) : -1;
    }
    int count = -1;
    ::ioctl(outputReadEnd_, FIONREAD, &count);
    return count;
}

// Call this before finish(): afterwards the child is reaped and its pid may be reused.
void ProgramRun::sendSignal(int signalNumber) const {
    ::kill(child_, signalNumber);
}

RunOutcome ProgramRun::finish() {
    RunOutcome outcome;
    // A second call returns a default outcome with no output, not the first result.
    if (finished_) {
        return outcome;
    }
    // Draining precedes the wait because a program blocked on a full pipe would never exit. For a
    // full terminal the collected bytes include the filler dots.
    if (outputReadEnd_ >= 0) {
        outcome.output = readToEnd(outputReadEnd_);
    }
    awaitExit(child_, *watchdog_, outcome);
    finished_ = true;
    endInput();  // the writer ends once the program has gone
    if (outputFile_ >= 0) {
        outcome.output = readWholeFile(outputFile_);
    }
    closeIfOpen(outputReadEnd_);
    closeIfOpen(outputFile_);
    closeIfOpen(socketNearEnd_);
    return outcome;
}

}  // namespace trigroups::runs
