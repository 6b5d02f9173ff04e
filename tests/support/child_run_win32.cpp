// The child runner without fork: the scenario runs on a thread of its own, which the fake's
// exitProcess ends with ExitThread, so that nothing of the scenario's stack runs on. The
// console's and the fake's state are saved before and put back after, so that the test goes
// on from the state it had, as after a forked child.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "console/detail/console_state.h"
#include "console/platform.h"
#include "tests/support/child_run.h"

namespace trigroups::fake {
namespace {

struct ChildRun {
    const std::function<void()>* scenario;
    ChildOutcome outcome;
};

ChildRun* current = nullptr;

[[noreturn]] void reportExit(std::uint8_t status) {
    ChildOutcome& outcome = current->outcome;
    outcome.exited = true;
    outcome.status = status;
    outcome.stopCalls = os().stopCalls;
    outcome.holdCalls = os().holdCalls;
    outcome.written = os().written;
    ExitThread(status);
}

DWORD WINAPI runScenario(LPVOID run) {
    (*static_cast<ChildRun*>(run)->scenario)();
    return 0;
}

}  // namespace

std::string ChildOutcome::output() const {
    return acceptedBytes(written);
}

ChildOutcome runInChild(const std::function<void()>& scenario) {
    const ConsoleState savedConsole = consoleState();
    const FakeOs savedOs = os();
    const std::int32_t savedRequest = platform::interruptRequested;

    ChildRun run{&scenario, ChildOutcome{}};
    current = &run;
    os().onExit = reportExit;
    const HANDLE thread = CreateThread(nullptr, 0, runScenario, &run, 0, nullptr);
    DWORD threadStatus = 0;
    const bool ended = thread != nullptr &&
                       WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0 &&
                       GetExitCodeThread(thread, &threadStatus) != FALSE;
    // The thread's status must agree with the reported one.
    if (!ended || threadStatus != static_cast<DWORD>(run.outcome.status)) {
        run.outcome.exited = false;
    }
    if (thread != nullptr) {
        CloseHandle(thread);
    }
    current = nullptr;

    consoleState() = savedConsole;
    os() = savedOs;
    platform::interruptRequested = savedRequest;
    return run.outcome;
}

}  // namespace trigroups::fake
