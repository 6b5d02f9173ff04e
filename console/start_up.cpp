/*
 * Starts the platform before either console stream is opened, the reader first.
 */
#include "console/detail/console_state.h"
#include "console/platform.h"
#include "console/termination.h"

namespace trigroups {

void startUp() noexcept {
    platform::startPlatform();
    consoleReader().open();
    consoleWriter().open();
}

}  // namespace trigroups
