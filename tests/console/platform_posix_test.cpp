// The real OS seam, in forked children so that its signal handling and descriptor changes
// stay out of the test process: the broken pipe as an error number, the interrupt request
// during a blocking read, the device answer, and the stack bounds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "console/platform.h"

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
            std::fprintf(stderr, "child check %d failed: %s\n", firstFailed_, what);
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
        _exit(result.error == EINTR && interruptRequested != 0 ? 0 : 2);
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
                  return stopped.error == EINTR && next.error == 0 && next.count == 1 ? 0 : 2;
              }),
              0);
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
                  return deviceSeen && !pipeSeen && end.error == 0 && end.count == 0 &&
                                 closed.error == EBADF
                             ? 0
                             : 2;
              }),
              0);
}

TEST(PlatformPosixTest, StackLowEndLiesBelowTheFrameWithinTheLimit) {
    const std::uintptr_t lowEnd = stackLowEnd();
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    ASSERT_NE(lowEnd, 0U);
    ASSERT_LT(lowEnd, frame);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    if (limit.rlim_cur != RLIM_INFINITY) {
        EXPECT_LE(frame - lowEnd, limit.rlim_cur);
    }
}

}  // namespace
}  // namespace trigroups::platform
