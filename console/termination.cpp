/*
 * Ends a run through one sequence: halt, runError, checkIo with a code pending and an accepted
 * interrupt all reach terminateRun, which closes the streams, stops the platform and settles the
 * status given to exitProcess. The terminationStarted flag in the shared console state lets that
 * sequence run once.
 */
#include "console/termination.h"

#include <cstdint>
#include <optional>

#include "console/detail/console_state.h"
#include "console/detail/stream_record.h"
#include "console/detail/termination_steps.h"
#include "console/platform.h"

namespace trigroups {
namespace {

// Keeps the low byte: 255 stays 255, while 300 becomes 44.
constexpr std::uint8_t exitStatusOf(std::uint16_t code) noexcept {
    return static_cast<std::uint8_t>(code & 0xFFU);
}

void writeRunErrorMessage(std::uint16_t code, ErrorLocation where) noexcept {
    const RunErrorMessage message = formatRunErrorMessage(code, where);
    // Straight to standard output, after the closed writer's text; a failure is ignored.
    static_cast<void>(platform::writeOutput(kStandardOutput, message.data(),
                                            static_cast<std::uint16_t>(message.size())));
}

}  // namespace

std::uint8_t terminateRun(std::uint16_t code, std::optional<ErrorLocation> where) noexcept {
    ConsoleState& state = consoleState();
    if (state.terminationStarted) {
        return state.exitStatus;
    }
    // Set before the closes, because the writer's last hand-over calls actOnInterrupt; with the
    // flag set, that call cannot start a second termination.
    state.terminationStarted = true;
    // Provisional, for a call that arrives during the closes; it is worked out again after them.
    state.exitStatus = exitStatusOf(code);
    platform::holdInterrupts();

    state.reader.close();
    state.writer.close();
    platform::stopPlatform();

    // A normal end whose last hand-over failed lost output: report the failure, not success.
    const std::uint16_t exitCode = code == 0 ? state.ioResult : code;
    state.exitStatus = exitStatusOf(exitCode);
    // halt gives no location, so a failed last hand-over changes its status without a message.
    if (where.has_value()) {
        writeRunErrorMessage(exitCode, *where);
    }
    return state.exitStatus;
}

void halt(std::uint16_t code) noexcept {
    platform::exitProcess(terminateRun(code, std::nullopt));
}

void runError(std::uint16_t code, ErrorLocation where) noexcept {
    platform::exitProcess(terminateRun(code, where));
}

void checkIo(ErrorLocation where) noexcept {
    const std::uint16_t code = ioResult();
    if (code != 0) {
        runError(code, where);
    }
}

bool interruptWillEndTheRun() noexcept {
    // A request while the run is already ending changes nothing.
    return platform::interruptPending() && !consoleState().terminationStarted;
}

void actOnInterrupt() noexcept {
    if (interruptWillEndTheRun()) {
        halt(kInterruptExitCode);
    }
}

void pollInterrupt() noexcept {
    actOnInterrupt();
}

}  // namespace trigroups
