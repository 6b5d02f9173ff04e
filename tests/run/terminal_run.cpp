/*
 * Runs the program as a child on a fresh pseudo-terminal, with the test at the master end as
 * keyboard and screen. The constructor sets the terminal up and forks; keys then go in through the
 * master, and output gathers in one buffer that grows over the whole run. Finishing drains that
 * buffer before the child is reaped, and the destructor kills and finishes a run that was left
 * going.
 */
#include "tests/run/terminal_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trigroups::runs {
namespace {

[[noreturn]] void failHarness(const char* what) {
    std::perror(what);
    std::abort();
}

void markCloseOnExec(int fd) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

// Speeds and the line discipline are not compared.
bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TerminalRun::TerminalRun(std::optional<RefusedWrite> refusedWrite, ProgramBuild build,
                         InterruptAtStart interrupt) {
    occupyStandardHandles();
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
        failHarness("openpty");
    }
    // dup2 clears this flag on its copies, so across exec the program keeps the terminal only as
    // handles 0 and 1.
    markCloseOnExec(master_);
    markCloseOnExec(slave_);
    termios settings{};
    ::tcgetattr(slave_, &settings);
    // With output processing on, LF could become CR LF and the byte comparisons would fail; with
    // echo on, typed keys would mix with the program's output.
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL);
    ::tcsetattr(slave_, TCSANOW, &settings);
    ::tcgetattr(slave_, &before_);

    child_ = ::fork();
    if (child_ < 0) {
        failHarness("fork");
    }
    // setsid must come first: only a session leader can take a controlling terminal, which is what
    // turns a typed \x03 into SIGINT.
    if (child_ == 0) {
        // Only async-signal-safe calls from here to exec.
        ::setsid();
        ::ioctl(slave_, TIOCSCTTY, 0);
        ::dup2(slave_, 0);
        ::dup2(slave_, 1);
        resetSignalsForChild(interrupt);
        if (refusedWrite) {
            refuseWrites(*refusedWrite);
        }
        execProgram(build);
    }
    // The slave stays open here too, so the master never sees a hang-up and the settings can
    // still be read after the program has ended.
    watchdog_.emplace(child_);
}

TerminalRun::~TerminalRun() {
    if (!finished_) {
        ::kill(child_, SIGKILL);
        finish();
    }
    ::close(master_);
    ::close(slave_);
}

void TerminalRun::type(std::string_view keys) {
    if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        failHarness("write to the terminal");
    }
}

// False means that reading failed or ended; a timeout or an interrupted call gives true, so the
// caller may try again.
bool TerminalRun::readAvailable(int waitMs) {
    pollfd ready{master_, POLLIN, 0};
    const int events = ::poll(&ready, 1, waitMs);
    if (events < 0) {
        return errno == EINTR;
    }
    if (events == 0) {
        return true;
    }
    std::array<char, 4096> chunk{};
    const ssize_t got = ::read(master_, chunk.data(), chunk.size());
    if (got <= 0) {
        return got < 0 && errno == EINTR;
    }
    received_.append(chunk.data(), static_cast<std::size_t>(got));
    return true;
}

// Counts from the start of the run, not from the last call. The result is shorter than count if
// kRunLimit passes or reading fails.
const std::string& TerminalRun::readAtLeast(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    while (received_.size() < count && std::chrono::steady_clock::now() < deadline) {
        if (!readAvailable(100)) {
            break;
        }
    }
    return received_;
}

bool TerminalRun::running() const {
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 while the child runs; only si_pid still being 0 tells
    // the cases apart.
    info.si_pid = 0;
    const int result =
        ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT);
    return result == 0 && info.si_pid == 0;
}

int TerminalRun::unreadInput() const {
    // Stays -1 if the query fails, so a wait for 0 is not met by mistake.
    int count = -1;
    ::ioctl(slave_, FIONREAD, &count);
    return count;
}

termios TerminalRun::currentSettings() const {
    termios settings{};
    ::tcgetattr(slave_, &settings);
    return settings;
}

// Only the first call carries the outcome; later ones return a default one.
RunOutcome TerminalRun::finish() {
    RunOutcome outcome;
    if (finished_) {
        return outcome;
    }
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped, so awaitExit can still collect its status.
    while (::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) {
            failHarness("waitid");
        }
    }
    // Everything the program wrote is in the terminal's queue by now.
    std::size_t before = 0;
    // One read takes at most 4096 bytes, so this repeats until a pass adds nothing.
    do {
        before = received_.size();
        readAvailable(0);
    } while (received_.size() != before);
    awaitExit(child_, *watchdog_, outcome);
    finished_ = true;
    outcome.output = received_;
    return outcome;
}

}  // namespace trigroups::runs
