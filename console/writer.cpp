#include "console/console_streams.h"
#include "console/detail/console_state.h"
#include "console/detail/stream_record.h"
#include "console/platform.h"

namespace trigroups {

void ConsoleWriter::open() noexcept {
    record_ = StreamRecord{};
    record_.mode = StreamMode::output;
    record_.handle = kStandardOutput;
    // Asked once: a device gets each statement's text at its end, anything else at every
    // full buffer and at the end of the run.
    const bool isDevice = platform::isCharacterDevice(kStandardOutput);
    record_.transferHook = isDevice ? writeBlockDevice : writeBlockFile;
    record_.flushHook = isDevice ? writeBlockDevice : nullptr;
    record_.closeHook = closeHandle;
}

void ConsoleWriter::close() noexcept {
    if (record_.mode != StreamMode::output) {
        storeIoResult(kErrorStreamNotOpen);
        return;
    }
    // Handed over even with a code pending, so that the text before a failure is kept.
    storeIoResult(record_.transferHook(record_));
    storeIoResult(record_.closeHook(record_));
    record_.mode = StreamMode::closed;
}

}  // namespace trigroups
