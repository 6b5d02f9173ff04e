// The real OS seam, in forked children so that its signal handling and descriptor changes
// stay out of the test process: the broken pipe as an error number, the interrupt request
// during a blocking read, an interrupt ignored from the start and one held back, the retries
// of interrupted calls and the short count (with faults put in the way of its OS calls), the
// console over it, the device answer, and the stack bounds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "console/console_streams.h"
#include "console/detail/platform_posix_calls.h"
#include "console/platform.h"
#include "console/termination.h"

namespace trigroups::platform {
namespace {

// A read that should have ended but blocks fails the test instead of hanging it.
constexpr unsigned kHangLimitSeconds = 30;

// The checks of one child: its exit status is the number of the first that failed (0: all
// held), and the failed check names itself on standard error.
class ChildChecks {
  public:
    bool holds(bool condition, const char* what) {
        ++count_;
        if (!condition && firstFailed_ == 0) {
            firstFailed_ = count_ + 1;  // 1 is left for a failed set-up
            static_cast<void>(
                std::fprintf(stderr, "child check %d failed: %s\n", firstFailed_, what));
        }
        return condition;
    }
    int status() const { return firstFailed_; }

  private:
    int count_ = 0;
    int firstFailed_ = 0;
};

// Runs the check in a child; its exit status is the check's result (0: passed).
int inChild(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(kHangLimitSeconds);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The message is written after stopPlatform, so the signals stay ignored past it.
TEST(PlatformPosixTest, WriteToAPipeWithoutReaderIsEpipeNotASignalUntilTheEnd) {
    EXPECT_EQ(inChild([] {
                  int ends[2];
                  if (pipe(ends) != 0) {
                      return 1;
                  }
                  close(ends[0]);
                  startPlatform();
                  const std::uint8_t byte = 'x';
                  const auto handle = static_cast<std::uint16_t>(ends[1]);
                  const Transfer running = writeOutput(handle, &byte, 1);
                  stopPlatform();
                  const Transfer stopped = writeOutput(handle, &byte, 1);
                  struct sigaction after {};
                  sigaction(SIGXFSZ, nullptr, &after);
                  ChildChecks checks;
                  checks.holds(running.error == EPIPE && running.count == 0, "EPIPE while running");
                  checks.holds(stopped.error == EPIPE, "EPIPE after stopPlatform");
                  checks.holds(after.sa_handler == SIG_IGN, "SIGXFSZ still ignored");
                  return checks.status();
              }),
              0);
}

TEST(PlatformPosixTest, InterruptDuringABlockingReadEndsItWithEintr) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        alarm(kHangLimitSeconds);
        int input[2];
        if (pipe(input) != 0) {
            _exit(1);
        }
        startPlatform();
        const char go = 'g';
        if (write(ready[1], &go, 1) != 1) {
            _exit(1);
        }
        std::uint8_t buffer[128];
        // Nothing is ever written to the pipe: only the request can end this read, whether
        // it arrives before the wait begins or during it.
        const Transfer result =
            readInput(static_cast<std::uint16_t>(input[0]), buffer, sizeof buffer);
        ChildChecks checks;
        checks.holds(result.error == EINTR, "the read ends with EINTR");
        checks.holds(interruptRequested != 0, "the request is recorded");
        _exit(checks.status());
    }
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(ready[0]);
    close(ready[1]);
}

TEST(PlatformPosixTest, PendingRequestStopsAReadWithoutConsumingInput) {
    EXPECT_EQ(inChild([] {
                  int input[2];
                  if (pipe(input) != 0 || write(input[1], "7", 1) != 1) {
                      return 1;
                  }
                  startPlatform();
                  interruptRequested = 1;
                  std::uint8_t buffer[128];
                  const auto handle = static_cast<std::uint16_t>(input[0]);
                  const Transfer stopped = readInput(handle, buffer, sizeof buffer);
                  interruptRequested = 0;
                  const Transfer next = readInput(handle, buffer, sizeof buffer);
                  ChildChecks checks;
                  checks.holds(stopped.error == EINTR, "a pending request stops the read");
                  checks.holds(next.error == 0 && next.count == 1, "the byte is still there");
                  return checks.status();
              }),
              0);
}

// The interrupt's disposition, set and read in a child.
bool setInterruptDisposition(void (*handler)(int)) {
    struct sigaction disposition {};
    sigemptyset(&disposition.sa_mask);
    disposition.sa_handler = handler;
    return sigaction(SIGINT, &disposition, nullptr) == 0;
}

bool interruptIgnored() {
    struct sigaction disposition {};
    sigaction(SIGINT, nullptr, &disposition);
    return disposition.sa_handler == SIG_IGN;
}

// A run started with the interrupt ignored (a background job) keeps ignoring it, past the end.
TEST(PlatformPosixSignals, AnInterruptIgnoredAtStartStaysIgnored) {
    EXPECT_EQ(inChild([] {
                  if (!setInterruptDisposition(SIG_IGN)) {
                      return 1;
                  }
                  startPlatform();
                  if (raise(SIGINT) != 0) {
                      return 1;
                  }
                  ChildChecks checks;
                  checks.holds(interruptIgnored(), "still ignored while running");
                  checks.holds(interruptRequested == 0, "no request recorded");
                  stopPlatform();
                  checks.holds(interruptIgnored(), "still ignored after stopPlatform");
                  return checks.status();
              }),
              0);
}

// Held, a request stays pending in the OS: the handler never sees it, and once stopPlatform has
// given the interrupt its default action back it still cannot end the process.
TEST(PlatformPosixSignals, HeldInterruptStaysPendingPastStopPlatform) {
    EXPECT_EQ(inChild([] {
                  if (!setInterruptDisposition(SIG_DFL)) {
                      return 1;
                  }
                  startPlatform();
                  holdInterrupts();
                  if (raise(SIGINT) != 0) {
                      return 1;
                  }
                  ChildChecks checks;
                  sigset_t pending;
                  sigemptyset(&pending);
                  sigpending(&pending);
                  checks.holds(sigismember(&pending, SIGINT) == 1, "pending after the raise");
                  checks.holds(interruptRequested == 0, "no request recorded");
                  stopPlatform();
                  sigpending(&pending);
                  checks.holds(sigismember(&pending, SIGINT) == 1, "pending after stopPlatform");
                  return checks.status();
              }),
              0);
}

// Faults put in the way of the seam's OS calls, in a child: the next `remaining` calls of a
// kind fail with EINTR, with the user's request arriving too when `withRequest` is set.
struct Fault {
    int remaining = 0;
    bool withRequest = false;
};

struct Injection {
    Fault read;
    Fault write;
    Fault wait;
    std::size_t writeShortBy = 0;  // each write hands this many bytes fewer to the OS
    int wakeHandle = -1;           // gets a byte from an interrupted wait, so the retry has input
    int readCalls = 0;
    int writeCalls = 0;
    int waitCalls = 0;
};

Injection injection;
PosixCalls realCalls{};

bool interrupts(Fault& fault) {
    if (fault.remaining <= 0) {
        return false;
    }
    --fault.remaining;
    if (fault.withRequest) {
        interruptRequested = 1;
    }
    errno = EINTR;
    return true;
}

ssize_t faultyRead(int handle, void* buffer, std::size_t capacity) {
    ++injection.readCalls;
    return interrupts(injection.read) ? -1 : realCalls.read(handle, buffer, capacity);
}

ssize_t faultyWrite(int handle, const void* bytes, std::size_t count) {
    ++injection.writeCalls;
    if (interrupts(injection.write)) {
        return -1;
    }
    const std::size_t given = count > injection.writeShortBy ? count - injection.writeShortBy : 0;
    return realCalls.write(handle, bytes, given);
}

int faultyWait(pollfd* handles, nfds_t count, const timespec* timeout, const sigset_t* mask) {
    ++injection.waitCalls;
    if (injection.wait.remaining > 0 && injection.wakeHandle >= 0) {
        const char byte = 'w';
        static_cast<void>(realCalls.write(injection.wakeHandle, &byte, 1));
    }
    return interrupts(injection.wait) ? -1 : realCalls.ppoll(handles, count, timeout, mask);
}

void injectFaults() {
    realCalls = posixCalls();
    posixCalls() = PosixCalls{faultyRead, faultyWrite, faultyWait};
}

// A pipe as standard input, so that reads wait for input whatever the test process's own
// standard input is; returns its write end.
int pipeAsStandardInput() {
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[0], STDIN_FILENO) != STDIN_FILENO) {
        _exit(1);
    }
    close(ends[0]);
    return ends[1];
}

TEST(PlatformPosixRetries, EintrWithoutARequestIsRetried) {
    EXPECT_EQ(inChild([] {
                  const int input = pipeAsStandardInput();
                  int output[2];
                  if (pipe(output) != 0 || write(input, "7", 1) != 1) {
                      return 1;
                  }
                  startPlatform();
                  injectFaults();
                  ChildChecks checks;
                  std::uint8_t buffer[8];

                  injection.read.remaining = 1;  // input waiting: no wait before the read
                  const Transfer read = readInput(STDIN_FILENO, buffer, sizeof buffer);
                  checks.holds(read.error == 0 && read.count == 1, "read retried");
                  checks.holds(injection.readCalls == 2, "read called again");

                  injection.wait.remaining = 1;  // no input yet: the read waits for it
                  injection.wakeHandle = input;
                  const Transfer waited = readInput(STDIN_FILENO, buffer, sizeof buffer);
                  checks.holds(waited.error == 0 && waited.count == 1, "wait retried");
                  checks.holds(injection.waitCalls == 2, "wait called again");

                  injection.write.remaining = 1;
                  const auto* bytes = reinterpret_cast<const std::uint8_t*>("ab");
                  const Transfer written =
                      writeOutput(static_cast<std::uint16_t>(output[1]), bytes, 2);
                  checks.holds(written.error == 0 && written.count == 2, "write retried");
                  checks.holds(injection.writeCalls == 2, "write called again");
                  checks.holds(interruptRequested == 0, "no request made");
                  return checks.status();
              }),
              0);
}

TEST(PlatformPosixRetries, EintrWithARequestEndsTheCallAtOnce) {
    EXPECT_EQ(
        inChild([] {
            const int input = pipeAsStandardInput();
            int output[2];
            if (pipe(output) != 0) {
                return 1;
            }
            startPlatform();
            injectFaults();
            ChildChecks checks;
            std::uint8_t buffer[8];

            injection.wait = Fault{1, true};
            const Transfer waited = readInput(STDIN_FILENO, buffer, sizeof buffer);
            checks.holds(waited.error == EINTR && waited.count == 0, "wait ends with EINTR");
            checks.holds(injection.waitCalls == 1 && injection.readCalls == 0,
                         "no second wait, no read");
            checks.holds(interruptRequested != 0, "request made by the wait");

            interruptRequested = 0;
            if (write(input, "7", 1) != 1) {
                return 1;
            }
            injection.read = Fault{1, true};
            const Transfer read = readInput(STDIN_FILENO, buffer, sizeof buffer);
            checks.holds(read.error == EINTR && read.count == 0, "read ends with EINTR");
            checks.holds(injection.readCalls == 1, "read not called again");

            interruptRequested = 0;
            injection.write = Fault{1, true};
            const auto* bytes = reinterpret_cast<const std::uint8_t*>("ab");
            const Transfer written = writeOutput(static_cast<std::uint16_t>(output[1]), bytes, 2);
            checks.holds(written.error == EINTR && written.count == 0, "write ends with EINTR");
            checks.holds(injection.writeCalls == 1, "write not called again");
            return checks.status();
        }),
        0);
}

struct PipedOutcome {
    int status;
    std::string output;
};

// Runs the body in a child whose standard output is a pipe, and brings back what reached it.
PipedOutcome inChildWritingToAPipe(const std::function<void()>& body) {
    int ends[2];
    if (pipe(ends) != 0) {
        return PipedOutcome{-1, ""};
    }
    const pid_t child = fork();
    if (child == 0) {
        alarm(kHangLimitSeconds);
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        body();
        _exit(1);  // the body ends the run itself
    }
    close(ends[1]);
    std::string output;
    char chunk[256];
    for (ssize_t got = 0; (got = read(ends[0], chunk, sizeof chunk)) > 0;) {
        output.append(chunk, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return PipedOutcome{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

// The first hand-over of a full buffer is interrupted by the request: halt(255) hands it over.
TEST(PlatformPosixConsole, InterruptedHandOverEndsWith255KeepingTheText) {
    const PipedOutcome outcome = inChildWritingToAPipe([] {
        startUp();
        injectFaults();
        injection.write = Fault{1, true};
        consoleWriter().writeText(std::string(130, 'a'), 0);
        halt(0);
    });
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.output, std::string(128, 'a'));
}

TEST(PlatformPosixConsole, ShortCountOnAFileEndsWith101) {
    const PipedOutcome outcome = inChildWritingToAPipe([] {
        startUp();
        injectFaults();
        injection.writeShortBy = 1;
        consoleWriter().writeText("numarul 1 grupa 4", 0);
        consoleWriter().endWrite();
        checkIo(ErrorLocation{0x5A5A, 0x0001});
        halt(0);
    });
    EXPECT_EQ(outcome.status, 101);
    EXPECT_EQ(outcome.output, "numarul 1 grupa ");  // one write, not completed by a loop
}

TEST(PlatformPosixTest, DeviceAnswerAndEndOfData) {
    EXPECT_EQ(inChild([] {
                  const int null = open("/dev/null", O_RDWR);
                  int ends[2];
                  if (null < 0 || pipe(ends) != 0) {
                      return 1;
                  }
                  const bool deviceSeen = isCharacterDevice(static_cast<std::uint16_t>(null));
                  const bool pipeSeen = isCharacterDevice(static_cast<std::uint16_t>(ends[1]));
                  close(ends[1]);
                  std::uint8_t buffer[4];
                  const Transfer end = readInput(static_cast<std::uint16_t>(ends[0]), buffer, 4);
                  const Transfer closed = readInput(999, buffer, 4);
                  ChildChecks checks;
                  checks.holds(deviceSeen, "the null device is a character device");
                  checks.holds(!pipeSeen, "a pipe is not");
                  checks.holds(end.error == 0 && end.count == 0, "end of data reads 0 bytes");
                  checks.holds(closed.error == EBADF, "a closed handle gives EBADF");
                  return checks.status();
              }),
              0);
}

// The C library's own answer reads the process's memory map; the seam must agree with it.
TEST(PlatformPosixStack, LowEndIsTheLibrarysAnswerWithoutTheMemoryMap) {
    const std::uintptr_t lowEnd = stackLowEnd();
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    if (limit.rlim_cur == RLIM_INFINITY) {
        EXPECT_EQ(lowEnd, 0U);
        return;
    }
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    void* libraryLowest = nullptr;
    std::size_t librarySize = 0;
    ASSERT_EQ(pthread_attr_getstack(&attributes, &libraryLowest, &librarySize), 0);
    pthread_attr_destroy(&attributes);
    const auto expected = reinterpret_cast<std::uintptr_t>(libraryLowest);
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    ASSERT_LT(lowEnd, frame);
    EXPECT_LE(frame - lowEnd, limit.rlim_cur);
    EXPECT_LE(lowEnd > expected ? lowEnd - expected : expected - lowEnd, pageSize)
        << std::hex << lowEnd << " against " << expected;
}

// qemu-user keeps the stack and the limit of its own start: a setrlimit changes nothing here.
#if TRIGROUPS_TESTS_RUN_NATIVELY
TEST(PlatformPosixStack, FollowsTheLimitAndAnUnlimitedStackLeavesRoom) {
    EXPECT_EQ(inChild([] {
                  rlimit limit{};
                  if (getrlimit(RLIMIT_STACK, &limit) != 0) {
                      return 1;
                  }
                  ChildChecks checks;
                  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
                  constexpr rlim_t kOneMebibyte = rlim_t{1} << 20U;
                  limit.rlim_cur = kOneMebibyte;
                  if (setrlimit(RLIMIT_STACK, &limit) != 0) {
                      return 1;
                  }
                  const std::uintptr_t lowEnd = stackLowEnd();
                  checks.holds(lowEnd != 0 && lowEnd < frame, "measured below the frame");
                  checks.holds(frame - lowEnd <= kOneMebibyte, "within the lowered limit");
                  checks.holds(frame - lowEnd > kOneMebibyte - (kOneMebibyte >> 4U),
                               "close to the lowered limit");
                  limit.rlim_cur = RLIM_INFINITY;
                  if (limit.rlim_max == RLIM_INFINITY && setrlimit(RLIMIT_STACK, &limit) == 0) {
                      checks.holds(stackLowEnd() == 0, "an unlimited stack is not measured");
                  }
                  return checks.status();
              }),
              0);
}
#endif

}  // namespace
}  // namespace trigroups::platform
