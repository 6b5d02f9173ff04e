// The console's process-wide state in one place: both streams, IoResult and the
// termination guard. Internal to the console module (and its tests, which reset it).
#pragma once

#include <cstdint>

#include "console/console_streams.h"

namespace trigroups {

struct ConsoleState {
    ConsoleReader reader;
    ConsoleWriter writer;
    std::uint16_t ioResult = 0;
    bool terminationStarted = false;
    std::uint8_t exitStatus = 0;
};

ConsoleState& consoleState() noexcept;

// Stores a non-zero code in IoResult; 0 leaves it unchanged.
inline void storeIoResult(std::uint16_t code) noexcept {
    if (code != 0) {
        consoleState().ioResult = code;
    }
}

}  // namespace trigroups
