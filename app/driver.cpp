/*
 * Takes three numbers from the input, writes the first answer, then the second, and waits for one
 * more line, with one ProgramState passed through both computations.
 */
#include "app/driver.h"

#include "app/divisor_sum.h"
#include "app/error_sites.h"
#include "app/group_locator.h"
#include "app/program_state.h"
#include "console/console_streams.h"
#include "console/termination.h"

namespace trigroups {

void runProgram() noexcept {
    ProgramState state;
    checkStack(sizeof state, locationOf(ErrorSite::stackOnEntry));
    ConsoleReader& reader = consoleReader();
    ConsoleWriter& writer = consoleWriter();

    state.termCount = reader.readInt32();
    state.divisorThreshold = reader.readInt32();
    state.position = reader.readInt32();
    // Drops the rest of the numbers' line, so the closing skipLine waits for a further one.
    reader.skipLine();
    checkIo(locationOf(ErrorSite::inputStatement));

    writeFirstAnswer(state);

    // Overwrites runningSum and termIndex, so the first answer comes before it; position 5 gives
    // index 2, group 3.
    const GroupPlace place = locateInGroups(state, state.position);
    writer.writeText("numarul ", 0);
    writer.writeInt32(place.indexInGroup, 0);
    writer.writeText(" grupa ", 0);
    writer.writeInt32(place.groupNumber, 0);
    writer.endWrite();
    checkIo(locationOf(ErrorSite::secondAnswer));

    reader.skipLine();
    checkIo(locationOf(ErrorSite::closingWait));

    halt(0);
}

}  // namespace trigroups
