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
#include <cstdlib>
#include <functional>

#include "console/platform.h"

namespace trigroups::platform {
namespace {

// A read that should have ended but blocks fails the test instead of hanging it.
constexpr unsigned kHangLimitSeconds = 30;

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

TEST(PlatformPosixTest, WriteToAPipeWithoutReaderIsEpipeNotASignal) {
    EXPECT_EQ(
        inChild([] {
            int ends[2];
            if (pipe(ends) != 0) {
                return 1;
            }
            close(ends[0]);
            startPlatform();
            const std::uint8_t byte = 'x';
            const Transfer result = writeOutput(static_cast<std::uint16_t>(ends[1]), &byte, 1);
            stopPlatform();
            struct sigaction restored {};
            sigaction(SIGPIPE, nullptr, &restored);
            return result.error == EPIPE && result.count == 0 && restored.sa_handler == SIG_DFL ? 0
                                                                                                : 2;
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
