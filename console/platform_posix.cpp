// The program's seam to the operating system on POSIX (Linux): every call that trigroups itself
// makes to the OS, behind console/platform.h, which the tests replace with a fake. real6-calc
// does not link the console and has its own, smaller layer (tools/calc_system.h).
#include <poll.h>
#include <pthread.h>
#include <sys/auxv.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "console/detail/platform_posix_calls.h"
#include "console/platform.h"

namespace trigroups::platform {

std::atomic<std::int32_t> interruptRequested{0};

namespace {

PosixCalls osCalls{::read, ::write, ::ppoll};

struct SavedDisposition {
    struct sigaction interrupt;
    bool installed;
};

SavedDisposition saved{};
bool terminalInput = false;
// A regular file never blocks a read, so it needs no wait for the interrupt.
bool inputMayBlock = true;

void onInterrupt(int /*signal*/) {
    interruptRequested = 1;
}

sigset_t interruptSignalSet() noexcept {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

// Bytes that a read can take at once; 0 when there are none yet or the count is not known.
int bytesWaiting(int handle) noexcept {
    int available = 0;
    return ioctl(handle, FIONREAD, &available) == 0 ? available : 0;
}

// Blocks until the handle is readable or an interrupt arrives; the interrupt is unblocked
// only inside the wait, so a request made just before it is not missed. False when the
// wait ended for an interrupt request.
bool waitForInput(int handle) noexcept {
    const sigset_t interruptOnly = interruptSignalSet();
    for (;;) {
        sigset_t previous;
        pthread_sigmask(SIG_BLOCK, &interruptOnly, &previous);
        if (interruptRequested != 0) {
            pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            return false;
        }
        sigset_t waitMask = previous;
        sigdelset(&waitMask, SIGINT);
        pollfd input{handle, POLLIN, 0};
        const int ready = osCalls.ppoll(&input, 1, nullptr, &waitMask);
        const int waitError = errno;
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (ready >= 0 || waitError != EINTR) {
            return true;  // readable, or a failure that the read itself will report
        }
        if (interruptRequested != 0) {
            return false;
        }
    }
}

}  // namespace

PosixCalls& posixCalls() noexcept {
    return osCalls;
}

bool interruptPending() noexcept {
    return interruptRequested != 0;
}

void startPlatform() noexcept {
    struct sigaction interrupt {};
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_handler = onInterrupt;
    interrupt.sa_flags = 0;  // no SA_RESTART: a blocked read returns for the request
    sigaction(SIGINT, nullptr, &saved.interrupt);
    // A run started with the interrupt ignored (a background job) keeps ignoring it.
    if (saved.interrupt.sa_handler != SIG_IGN) {
        sigaction(SIGINT, &interrupt, nullptr);
    }

    // Ignored for the rest of the process, the run-time error message's write included: a
    // closed pipe or a file size limit is then a refused or short write, never the end.
    struct sigaction ignore {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
    saved.installed = true;

    terminalInput = isatty(STDIN_FILENO) == 1;
    struct stat input {};
    inputMayBlock = !(fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode));
}

void holdInterrupts() noexcept {
    const sigset_t interruptOnly = interruptSignalSet();
    pthread_sigmask(SIG_BLOCK, &interruptOnly, nullptr);
}

void stopPlatform() noexcept {
    if (!saved.installed) {
        return;
    }
    sigaction(SIGINT, &saved.interrupt, nullptr);
    saved.installed = false;
}

bool inputIsTerminal() noexcept {
    return terminalInput;
}

bool isCharacterDevice(std::uint16_t handle) noexcept {
    struct stat status {};
    return fstat(handle, &status) == 0 && S_ISCHR(status.st_mode);
}

Transfer readInput(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t capacity) noexcept {
    for (;;) {
        if (interruptRequested != 0) {
            return Transfer{0, EINTR};
        }
        // Input already waiting cannot block the read: no wait is needed (it saves three
        // system calls per read on a busy pipe).
        if (inputMayBlock && bytesWaiting(handle) <= 0 && !waitForInput(handle)) {
            return Transfer{0, EINTR};
        }
        const ssize_t count = osCalls.read(handle, buffer, capacity);
        if (count >= 0) {
            return Transfer{static_cast<std::uint16_t>(count), 0};
        }
        const int error = errno;
        if (error != EINTR || interruptRequested != 0) {
            return Transfer{0, error};
        }
    }
}

Transfer writeOutput(std::uint16_t handle, const std::uint8_t* bytes,
                     std::uint16_t count) noexcept {
    for (;;) {
        const ssize_t written = osCalls.write(handle, bytes, count);
        if (written >= 0) {
            return Transfer{static_cast<std::uint16_t>(written), 0};
        }
        const int error = errno;
        if (error != EINTR || interruptRequested != 0) {
            return Transfer{0, error};
        }
    }
}

std::uintptr_t stackLowEnd() noexcept {
    // The stack's top is the end of the page that holds the program's file name, the last
    // thing the kernel places at the top of the initial stack; nothing is read from a file.
    const auto fileName = static_cast<std::uintptr_t>(getauxval(AT_EXECFN));
    const auto pageSize = static_cast<std::uintptr_t>(getauxval(AT_PAGESZ));
    rlimit limit{};
    if (fileName == 0 || pageSize == 0 || getrlimit(RLIMIT_STACK, &limit) != 0 ||
        limit.rlim_cur == RLIM_INFINITY) {
        return 0;  // not measured, or no limit: room enough
    }
    // The auxiliary vector hands the name's address over as an integer; read once per run.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto* name = reinterpret_cast<const char*>(fileName);
    const std::uintptr_t nameEnd = fileName + std::strlen(name) + 1U;
    const std::uintptr_t top = (nameEnd + pageSize - 1U) & ~(pageSize - 1U);
    const std::uintptr_t size = limit.rlim_cur;
    return size < top ? top - size : 0;
}

void exitProcess(std::uint8_t status) noexcept {
    _exit(status);
}

}  // namespace trigroups::platform
