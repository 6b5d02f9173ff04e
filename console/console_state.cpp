/*
 * Builds the one shared console state on first use, so callers never meet it unconstructed,
 * whatever the order of static initialisation.
 */
#include "console/detail/console_state.h"

namespace trigroups {

ConsoleState& consoleState() noexcept {
    static ConsoleState state;
    return state;
}

ConsoleReader& consoleReader() noexcept {
    return consoleState().reader;
}

ConsoleWriter& consoleWriter() noexcept {
    return consoleState().writer;
}

std::uint16_t ioResult() noexcept {
    return consoleState().ioResult;
}

}  // namespace trigroups
